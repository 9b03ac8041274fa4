// GameFlowContent: puts the game flow in charge of a built level world — the game manager wired
// to the location manager, spawner, upgrades, cameras, wallet, music and default-UX windows, the
// tutorial's hand over the HUD's card list, and the HUD's start and continue buttons bound to
// the manager. Depends on the level world, game/flow and engine/ui. Main thread only.
#pragma once

#include "content/level/LevelWorld.h"

namespace game {
class GameManager;
}  // namespace game

namespace content {

// Wires and activates the world's game manager, which enters the first lobby at once.
// std::logic_error when the world was not built by BuildLevelWorld.
game::GameManager& StartGameFlow(const LevelWorld& world);

}  // namespace content
