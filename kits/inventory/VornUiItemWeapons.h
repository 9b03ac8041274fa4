// VornUiItemWeapons: the weapon cell — power and level texts, rarity-tinted images, rarity
// stars — which opens the inventory's shared tools panel at itself when tapped. The cell
// that has the panel is remembered in SelectedItems. Depends on VornItemUI and engine/ui.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/inventory/VornItemUI.h"

namespace vorn {

class VornUiItemWeapons : public VornItemUI {
 public:
  // Designer references: one object per rarity star, the power and level texts, the
  // upgrade-info button, the two rarity-tinted images, and three references nothing uses.
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::ui::Text> cpValue;
  engine::Ref<engine::ui::Text> levelValue;
  engine::Ref<engine::GameObject> buttonUpgradeInfo;
  engine::Ref<engine::ui::Image> rareImageBack;
  engine::Ref<engine::ui::Image> rareImageLevel;
  engine::Ref<engine::GameObject> panelDown;
  engine::Ref<engine::ui::Canvas> itemsCanvas;
  engine::Ref<engine::ui::Canvas> panelCanvas;

  // The cell that has the tools panel now, or null.
  [[nodiscard]] static VornUiItemWeapons* SelectedItems() { return _selectedItems.Get(); }

  // Power text "{cp}".
  void SetCp(int cp);
  // Level text "lvl {level}".
  void SetLevelValue(int level);
  // Tints the level image, then the back image, with the rarity's colour.
  void SetColorRare(Rare rare);
  // Star i (from 0) is shown when count >= i.
  void SetCountStars(int count);
  // Shows (true) or hides (false) the upgrade-info button.
  void SetStateButtonUpgradeInfo(bool hide);
  // The cell's button: OpenPanelDown.
  void Click() override { OpenPanelDown(); }
  // Hides the panel at the selected cell, if any, then shows it at this one and selects it.
  void OpenPanelDown();

 private:
  inline static engine::Ref<VornUiItemWeapons> _selectedItems;
};

}  // namespace vorn
