// MoneySpawer: fills the coin pool and drops a dead zombie's coins. Depends on
// PoolMoneyObject, MoneyObject, Enemy, the event hub and engine/core Random. Main thread only.
#include "game/economy/MoneySpawer.h"

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/combat/Enemy.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/GameEvent.h"

namespace game {

void MoneySpawer::Awake() { PoolMoneyObject::Init(_prefabMoney, &transform(), kPoolSize); }

void MoneySpawer::OnEnable() { GameEvent::OnEnemyDead.Add(*this, &MoneySpawer::GameEventOnOnEnemyDead); }

void MoneySpawer::OnDisable() { GameEvent::OnEnemyDead.Remove(*this, &MoneySpawer::GameEventOnOnEnemyDead); }

void MoneySpawer::GameEventOnOnEnemyDead(Enemy& enemy) {
  std::vector<MoneyObject*> coins;
  coins.reserve(kCoinsPerZombie);
  for (int i = 0; i < kCoinsPerZombie; ++i) {
    MoneyObject& coin = PoolMoneyObject::GetMoneyObject();
    const glm::vec3 origin = enemy.transform().Position();
    coin.transform().SetPosition(origin);
    coin.gameObject().SetActive(true);
    const glm::vec3 r = engine::Random::InsideUnitSphere();
    // On the ground whatever height the zombie died at.
    coin.Jump(glm::vec3(origin.x + r.x, 0.0f, origin.z + r.z));
    coins.push_back(&coin);
  }
  GameEvent::SpawnMoneyList(enemy, coins);
}

}  // namespace game
