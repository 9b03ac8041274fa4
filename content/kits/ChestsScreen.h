// ChestsScreen: the chest test screen (VornTestOpeningChest) — its chest cell template and
// the key that uses the first open chest. Depends on kits/chests and engine/ui.
// Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "kits/chests/VornTestOpeningChest.h"

namespace content::kits {

// The chest cell: icon and timer text; a click uses the chest.
engine::GameObject& BuildChestCell();

// Keys of the screen: U uses the first chest whose time has run out and still has its cell.
class ChestsScreenKeys : public engine::Behaviour {
 public:
  engine::Ref<vorn::VornTestOpeningChest> screen;
  void Update() override;
};

}  // namespace content::kits
