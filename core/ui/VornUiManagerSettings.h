// VornUiManagerSettings: the window manager's settings asset ("VornUiManagerSettings"): the
// main canvas template, the window groups in designer order, the font of every framework
// text, the iOS write-review address, and the review prompt's two operations for designer
// bindings. Depends on engine/core Resources and engine/ui Font. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/ui/VornUiWindowGroup.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/Font.h"

namespace vorn {

class VornUiManagerSettings : public engine::Asset<VornUiManagerSettings> {
 public:
  // The canvas under which all windows are created.
  engine::TemplateRef mainCanvas;
  // The groups, by asset name, in designer order.
  std::vector<engine::AssetRef<VornUiWindowGroup>> windowGroups;
  // Name of the shipped font (assets/fonts/<name>.ttf) that every framework text takes;
  // empty leaves the texts' own font.
  std::string fontAsset;
  // The iOS store's write-review address; each "{0}" stands for the application's store id
  // (VornReview::AppleID). Without "{0}" the address is used as it is.
  std::string iosWriteReviewUrl;

  // Opens the review prompt: the "Review" group of the UI manager (VornReview::ShowReview).
  void OpenReview() const;
  // Acts on a rating of the review prompt (VornReview::ResultRating).
  void ResultReview(int result) const;

  // The group assets in list order; a name that no asset has is a runtime error naming it.
  [[nodiscard]] std::vector<std::shared_ptr<VornUiWindowGroup>> WindowGroups() const;
  // The font, or null when fontAsset is empty.
  [[nodiscard]] std::shared_ptr<engine::ui::Font> Font() const;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornUiManagerSettings> {
  using S = vorn::VornUiManagerSettings;
  static constexpr std::string_view Name = "VornUiManagerSettings";
  static constexpr auto List = std::make_tuple(
      engine::Field("mainCanvas", &S::mainCanvas), engine::Field("windowGroups", &S::windowGroups),
      engine::Field("fontAsset", &S::fontAsset), engine::Field("iosWriteReviewUrl", &S::iosWriteReviewUrl));
};
