// VornTab: the designer's description of one page of a swiped tab view — the tab's icon and
// label, and the window shown on the page (none leaves the page empty and its tab inert).
// Depends on VornUiWindow and engine/ui Sprite. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/ui/VornUiWindow.h"
#include "engine/ui/Sprite.h"

namespace vorn {

struct VornTab {
  // The tab's icon.
  std::shared_ptr<engine::ui::Sprite> iconTab;
  // The page's window, or null.
  std::shared_ptr<VornUiWindow> window;
  // The tab's label.
  std::string nameTab;
};

}  // namespace vorn
