// VornUiManagerSettings: resolution of the group references and the font, and the review
// operations. Depends on engine/core Resources, engine/ui Font and VornReview. Main thread only.
#include "core/ui/VornUiManagerSettings.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/ui/VornReview.h"

namespace vorn {

std::vector<std::shared_ptr<VornUiWindowGroup>> VornUiManagerSettings::WindowGroups() const {
  std::vector<std::shared_ptr<VornUiWindowGroup>> groups;
  groups.reserve(windowGroups.size());
  for (const auto& ref : windowGroups) {
    auto group = ref.Get();
    if (!group) {
      throw std::runtime_error(fmt::format(
          "the UI settings \"{}\" name the window group \"{}\", which is no asset; add it under assets/resources or "
          "remove it from windowGroups",
          Name(), ref.Name()));
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

std::shared_ptr<engine::ui::Font> VornUiManagerSettings::Font() const {
  if (fontAsset.empty()) return nullptr;
  return engine::ui::Font::LoadShipped(fontAsset);
}

void VornUiManagerSettings::OpenReview() const { VornReview::ShowReview(); }

void VornUiManagerSettings::ResultReview(int result) const { VornReview::ResultRating(result); }

}  // namespace vorn
