// KitScenes: the meta-game kits' screens, each a registered scene started on its own
// (`railwarden --scene NAME`): the weapon inventory, the timed chests, the daily reward track
// and the countdown timer; and the kits' asset types and cell templates.
// Depends on kits/ and engine/core. Main thread only.
#pragma once

namespace content::kits {

// Scene names.
inline constexpr const char* kInventoryScene = "VornTestInventory";
inline constexpr const char* kChestsScene = "VornTestOpeningChest";
inline constexpr const char* kDailyRewardsScene = "VornTestDailyRewards";
inline constexpr const char* kTimerScene = "VornTestTimer";

// Template names of the cells and the tools panel.
inline constexpr const char* kWeaponCellTemplate = "VornWeaponCell";
inline constexpr const char* kWeaponToolsTemplate = "VornWeaponTools";
inline constexpr const char* kChestCellTemplate = "VornChestCell";

// Registers the kits' asset types, the cell templates and the four scenes (idempotent).
void RegisterKitScenes();

// The scene builders (also for tests, which build a screen into a test world).
void BuildInventoryScreen();
void BuildChestsScreen();
void BuildDailyRewardsScreen();
void BuildTimerScreen();

}  // namespace content::kits
