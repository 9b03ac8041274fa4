// VornTabBar: the minimal tab strip a screen embeds — opening tab `id` gives its button the
// enabled sprite and shows its content, and gives every other tab the disabled sprite and
// hides its content. It keeps no current tab. Depends on engine/ui Image and Sprite.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace vorn {

class VornTabBar {
 public:
  // One tab: its button image and the object shown while it is open.
  struct Tab {
    engine::Ref<engine::ui::Image> button;
    engine::Ref<engine::Transform> activationObject;

    // Button sprite = imag, content shown.
    void EnabledTab(const std::shared_ptr<engine::ui::Sprite>& imag) const;
    // Button sprite = imag, content hidden.
    void DisableTab(const std::shared_ptr<engine::ui::Sprite>& imag) const;
  };

  // The button sprite of the open tab / of every other tab.
  std::shared_ptr<engine::ui::Sprite> enabledTab;
  std::shared_ptr<engine::ui::Sprite> disableTab;
  // The tabs in order; the index is the tab id.
  std::vector<Tab> tabs;

  // Sets every tab in order: `id` enabled, the others disabled (an id outside closes all).
  void OpenTab(int id) const;
};

}  // namespace vorn
