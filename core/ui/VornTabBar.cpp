// VornTabBar: opening one tab of the strip. Depends on engine/ui and engine/core.
// Main thread only.
#include "core/ui/VornTabBar.h"

#include "engine/core/GameObject.h"

namespace vorn {
namespace {
void Apply(const VornTabBar::Tab& tab, const std::shared_ptr<engine::ui::Sprite>& sprite, bool shown) {
  if (engine::ui::Image* image = tab.button.Get()) image->SetSprite(sprite);
  if (engine::Transform* content = tab.activationObject.Get()) content->gameObject().SetActive(shown);
}
}  // namespace

void VornTabBar::Tab::EnabledTab(const std::shared_ptr<engine::ui::Sprite>& imag) const { Apply(*this, imag, true); }

void VornTabBar::Tab::DisableTab(const std::shared_ptr<engine::ui::Sprite>& imag) const { Apply(*this, imag, false); }

void VornTabBar::OpenTab(int id) const {
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (static_cast<int>(i) == id)
      tabs[i].EnabledTab(enabledTab);
    else
      tabs[i].DisableTab(disableTab);
  }
}

}  // namespace vorn
