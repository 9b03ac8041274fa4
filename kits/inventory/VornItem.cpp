// VornItem: the inventory link of an item copy. Depends on VornItemUI and engine/core.
// Main thread only.
#include "kits/inventory/VornItem.h"

#include "engine/core/GameObject.h"
#include "kits/inventory/VornItemUI.h"

namespace vorn {

void VornItem::Init(VornInventory* inventory, VornItemUI* ui) {
  _currentInventory = inventory;
  _currentUi = engine::Ref<VornItemUI>(ui);
}

void VornItem::SetSiblingIndex(int index) {
  if (VornItemUI* ui = _currentUi.Get()) ui->transform().SetSiblingIndex(index);
}

std::shared_ptr<engine::ui::Sprite> VornItem::IconSprite() const {
  return icons.empty() ? nullptr : engine::ui::Sprite::Load(icons);
}

}  // namespace vorn
