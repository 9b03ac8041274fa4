// RegisterGameAssets: declares the game's data asset types (tuning and wallet) to the
// resources, so their files can be loaded by name. Depends on engine/core Resources.
// Main thread only; call once at start, before any of these assets is loaded.
#pragma once

namespace game {

// Registers GameSetting, AimSettings, MoveSettings, PlayerData and CardUpgrade.
void RegisterGameAssets();

}  // namespace game
