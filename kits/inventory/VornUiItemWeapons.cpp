// VornUiItemWeapons: the weapon cell's texts, tints, stars and the tools panel. Depends on
// VornInventory, VornLog and engine/ui. Main thread only.
#include "kits/inventory/VornUiItemWeapons.h"

#include <fmt/format.h>

#include "core/foundation/VornLog.h"
#include "kits/inventory/VornInventory.h"

namespace vorn {

// The setters write a weapon's data into whichever designer references are set and skip the
// others, so a partly wired cell still works. A tap goes through OpenPanelDown, which asks the
// current inventory to move its panel; the selected cell is static, so all weapon cells share one
// selection.
void VornUiItemWeapons::SetCp(int cp) {
  if (engine::ui::Text* text = cpValue.Get()) text->SetText(fmt::format("{}", cp));
}

void VornUiItemWeapons::SetLevelValue(int level) {
  if (engine::ui::Text* text = levelValue.Get()) text->SetText(fmt::format("lvl {}", level));
}

void VornUiItemWeapons::SetColorRare(Rare rare) {
  const engine::Color color = GetColorRare(rare);
  if (engine::ui::Image* image = rareImageLevel.Get()) image->SetColor(color);
  if (engine::ui::Image* image = rareImageBack.Get()) image->SetColor(color);
}

void VornUiItemWeapons::SetCountStars(int count) {
  // The comparison includes i itself: a count of 2 shows stars 0, 1 and 2, a count of 0 still
  // shows the first, and -1 shows none.
  for (size_t i = 0; i < stars.size(); ++i)
    if (engine::GameObject* star = stars[i].Get()) star->SetActive(count >= static_cast<int>(i));
}

void VornUiItemWeapons::SetStateButtonUpgradeInfo(bool hide) {
  if (engine::GameObject* button = buttonUpgradeInfo.Get()) button->SetActive(hide);
}

void VornUiItemWeapons::OpenPanelDown() {
  VornLog::Log(gameObject().Name(), "Click");
  VornInventory* inventory = CurrentInventory();
  if (inventory == nullptr) return;
  // Tapping the selected cell again runs both halves, so the panel ends up shown, not closed.
  if (VornUiItemWeapons* selected = _selectedItems.Get()) {
    inventory->HideTools(*selected, false);
    _selectedItems = nullptr;
  }
  inventory->HideTools(*this, true);
  _selectedItems = engine::Ref<VornUiItemWeapons>(this);
}

}  // namespace vorn
