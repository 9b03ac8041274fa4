// VornTestInventory: the weapon test screen's driver — an inventory of weapons with capacity
// 30, a shared tools panel, two tab bars, and a random test weapon added each time S goes
// down. Depends on VornInventory, VornTabBar, engine/input and engine/core Random.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "core/ui/VornTabBar.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "kits/inventory/VornInventory.h"
#include "kits/inventory/VornItem.h"
#include "kits/inventory/VornUiItemWeapons.h"

namespace vorn {

class VornTestInventory : public engine::Behaviour {
 public:
  // The capacity of the screen's inventory.
  static constexpr int kCapacity = 30;

  // Designer data: the grid parent, the cell template, the test items, the tools panel
  // template and its parent, and the two tab bars.
  engine::Ref<engine::ui::RectTransform> content;
  engine::TemplateRef prefab;
  std::vector<std::shared_ptr<VornItem>> testItems;
  engine::TemplateRef panelTools;
  engine::Ref<engine::Transform> toolsContent;
  VornTabBar inventoryTabs;
  VornTabBar inventoryLoadoutTabs;

  void Start() override;
  void Update() override;

  // Adds a uniformly random test item; nothing when there are none or before Start.
  void AddRandomItem();
  // Button handlers: open tab `id` of the type tabs / of the loadout tabs.
  void OpenTabTypeInv(int id);
  void OpenLoadoutTabs(int id);
  // Moves the tools panel to the cell's local position and shows (true) or hides it.
  void HideTools(VornUiItemWeapons& cell, bool hide);

  // The inventory (null before the first frame) and the created tools panel (or null).
  [[nodiscard]] VornInventory* InventoryWeapons() const { return inventoryWeapons.get(); }
  [[nodiscard]] engine::GameObject* SpawnPanelTools() const { return spawnPanelTools.Get(); }

 private:
  std::unique_ptr<VornInventory> inventoryWeapons;
  engine::Ref<engine::GameObject> spawnPanelTools;
};

}  // namespace vorn
