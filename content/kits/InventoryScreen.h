// InventoryScreen: the weapon test screen (VornTestInventory) — its weapon cell and tools
// panel templates and the keys that switch its tabs. Depends on kits/inventory and
// engine/ui. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "kits/inventory/VornTestInventory.h"

namespace content::kits {

// The weapon cell: rarity-tinted back and level strip, icon, power and level texts, four stars.
engine::GameObject& BuildWeaponCell();
// The shared tools panel: a title and a button that closes it.
engine::GameObject& BuildWeaponTools();

// Keys of the screen: 1-3 open the inventory tabs, 4-6 the loadout tabs, Escape closes the
// tools panel.
class InventoryScreenKeys : public engine::Behaviour {
 public:
  engine::Ref<vorn::VornTestInventory> screen;
  void Update() override;
};

}  // namespace content::kits
