// VornUiWindowGroup: a set of windows that the window manager opens and closes together;
// opening one group closes all others and appends it to the manager's history. The group's
// shown flag is runtime state kept in the asset (one set of assets per run).
// Depends on VornUiWindow and the VornUiManager singleton. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/ui/VornUiWindow.h"
#include "engine/core/Resources.h"

namespace vorn {

class VornUiManager;

class VornUiWindowGroup : public engine::Asset<VornUiWindowGroup> {
 public:
  // The name by which the group is opened.
  std::string nameGroup;
  // Its windows, by asset name.
  std::vector<engine::AssetRef<VornUiWindow>> windows;
  // Whether the group is shown (the asset's stored value at start).
  bool isEnabledWindow = false;

  [[nodiscard]] bool IsEnabledWidnow() const { return isEnabledWindow; }
  void SetIsEnabledWidnow(bool value) { isEnabledWindow = value; }

  // The window assets in list order; a name that no asset has is a runtime error naming it.
  [[nodiscard]] std::vector<std::shared_ptr<VornUiWindow>> Windows() const;
  // Init(parent) on each window, in list order.
  void InitWindows(engine::Transform* parent);
  // Closes every group, records this one in the history and shows its windows; nothing
  // when already shown or when no window manager exists.
  void OpenWindow();
  // Hides its windows; nothing when not shown or when no window manager exists.
  void CloseWindow();
  // The manager's back operation (a target for buttons).
  void OpenLastWindow();

 private:
  // The shared handle of this asset, as the manager's groups or the resources hold it.
  [[nodiscard]] std::shared_ptr<VornUiWindowGroup> SharedSelf(const VornUiManager& manager) const;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornUiWindowGroup> {
  using G = vorn::VornUiWindowGroup;
  static constexpr std::string_view Name = "VornUiWindowGroup";
  static constexpr auto List =
      std::make_tuple(engine::Field("nameGroup", &G::nameGroup), engine::Field("windows", &G::windows),
                      engine::Field("isEnabledWindow", &G::isEnabledWindow));
};
