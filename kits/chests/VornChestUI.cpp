// VornChestUI: showing a chest on its cell. Depends on VornChest and engine/ui.
// Main thread only.
#include "kits/chests/VornChestUI.h"

#include "engine/ui/Sprite.h"
#include "kits/chests/VornChest.h"

namespace vorn {

void VornChestUI::InitUI(const std::shared_ptr<VornChest>& chest) {
  if (chest && !chest->icons.empty())
    if (engine::ui::Image* image = icons.Get()) image->SetSprite(engine::ui::Sprite::Load(chest->icons));
  currentChest = chest;
}

void VornChestUI::SetTimer(const std::string& text) {
  if (engine::ui::Text* label = timer.Get()) label->SetText(text);
}

void VornChestUI::Click() {
  // Hold the chest: using it destroys this cell, and the cell may be the last owner.
  if (std::shared_ptr<VornChest> chest = currentChest) chest->Use();
}

}  // namespace vorn
