// VornUserGameSettingsSo: the designer's list of on/off user options ("VornUserGameSettings"),
// each saved as a boolean under its id and announced through its StateChange event.
// Depends on engine/core Resources and Prefs and the framework's bindable events.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/ui/VornEventHandle.h"
#include "engine/core/Resources.h"

namespace vorn {

// One option.
class VornUserGameSetup {
 public:
  // The save key of the option.
  std::string Id;
  // The label shown in the menu.
  std::string Name;
  // Raised with the value on every change and once at start-up.
  VornEventHandleBool StateChange;

  // The saved value under Id (true when never saved) becomes the state, is written back and
  // announced.
  void InitSetup();
  // The current value.
  [[nodiscard]] bool State() const { return state; }
  // Stores, saves under Id and announces the value.
  void SetState(bool states);

  // The current value (designer default, replaced by InitSetup).
  bool state = false;
};

class VornUserGameSettingsSo : public engine::Asset<VornUserGameSettingsSo> {
 public:
  // Name of the asset in the resources.
  static constexpr std::string_view kResourceName = "VornUserGameSettings";

  // The options, in menu order.
  std::vector<VornUserGameSetup> setups;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornUserGameSetup> {
  using S = vorn::VornUserGameSetup;
  static constexpr std::string_view Name = "VornUserGameSetup";
  static constexpr auto List =
      std::make_tuple(engine::Field("Id", &S::Id), engine::Field("Name", &S::Name), engine::Field("state", &S::state));
};

template <>
struct engine::Fields<vorn::VornUserGameSettingsSo> {
  static constexpr std::string_view Name = "VornUserGameSettingsSo";
  static constexpr auto List = std::make_tuple(engine::Field("setups", &vorn::VornUserGameSettingsSo::setups));
};
