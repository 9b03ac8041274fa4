// RegisterGameAssets: the game's asset type registrations. Depends on engine/core Resources
// and the asset types. Main thread only.
#include "game/flow/GameAssets.h"

#include "engine/core/Resources.h"
#include "game/combat/TurretSettings.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/PlayerData.h"
#include "game/flow/AimSettings.h"
#include "game/flow/GameSetting.h"
#include "game/flow/MoveSettings.h"

namespace game {

void RegisterGameAssets() {
  engine::Resources::RegisterType<GameSetting>();
  engine::Resources::RegisterType<AimSettings>();
  engine::Resources::RegisterType<MoveSettings>();
  engine::Resources::RegisterType<PlayerData>();
  engine::Resources::RegisterType<CardUpgrade>();
  engine::Resources::RegisterType<TurretSettings>();
}

}  // namespace game
