// KitScenes: registration of the kits' asset types, templates and screens. Depends on the
// kits, engine/core Resources, Templates and SceneManager. Main thread only.
#include "content/kits/KitScenes.h"

#include "content/kits/ChestsScreen.h"
#include "content/kits/InventoryScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "kits/chests/VornChest.h"
#include "kits/dailyrewards/VornDailyRewardSo.h"
#include "kits/dailyrewards/VornDailyRewardsSettingsSo.h"
#include "kits/inventory/VornItemWeapon.h"

namespace content::kits {

// Makes the kits' asset types, cell templates and scenes known to the engine without building any
// of them. Templates are handed over as builder functions and scenes as lambdas, so the building
// code runs only when one of those is called.
void RegisterKitScenes() {
  // Lives as long as the process, so a second world in the same run does not register anything
  // again.
  static bool done = false;
  if (done) return;
  done = true;
  engine::Resources::RegisterType<vorn::VornItemWeapon>();
  engine::Resources::RegisterType<vorn::VornChest>();
  engine::Resources::RegisterType<vorn::VornDailyRewardSo>();
  engine::Resources::RegisterType<vorn::VornDailyRewardsSettingsSo>();
  engine::Templates::Register(kWeaponCellTemplate, BuildWeaponCell);
  engine::Templates::Register(kWeaponToolsTemplate, BuildWeaponTools);
  engine::Templates::Register(kChestCellTemplate, BuildChestCell);
  // The lambda adapts a builder without parameters to the callback's signature; the scene it
  // receives is dropped, so a builder gets no handle to it.
  engine::SceneRegistry::Register(kInventoryScene, "Scenes/Kits/", [](engine::Scene) { BuildInventoryScreen(); });
  engine::SceneRegistry::Register(kChestsScene, "Scenes/Kits/", [](engine::Scene) { BuildChestsScreen(); });
  engine::SceneRegistry::Register(kDailyRewardsScene, "Scenes/Kits/", [](engine::Scene) { BuildDailyRewardsScreen(); });
  engine::SceneRegistry::Register(kTimerScene, "Scenes/Kits/", [](engine::Scene) { BuildTimerScreen(); });
}

}  // namespace content::kits
