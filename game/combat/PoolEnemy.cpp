// PoolEnemy: the zombie pool. Depends on Enemy and engine/core Templates. Main thread only.
#include "game/combat/PoolEnemy.h"

#include "engine/core/GameObject.h"
#include "game/combat/Enemy.h"

namespace game {

void PoolEnemy::Awake() {
  for (int i = 0; i < _startSize; ++i) CreateEnemy();
}

Enemy& PoolEnemy::CreateEnemy() {
  auto& enemy = engine::InstantiateAs<Enemy>(_prefab, &transform(), false);
  enemy.gameObject().SetActive(false);
  _pool.emplace_back(&enemy);
  return enemy;
}

Enemy& PoolEnemy::GetFreeEnemy() {
  for (const auto& entry : _pool) {
    Enemy* enemy = entry.Get();
    if (enemy != nullptr && !enemy->gameObject().ActiveSelf()) {
      enemy->gameObject().SetActive(true);
      return *enemy;
    }
  }
  Enemy& enemy = CreateEnemy();
  enemy.gameObject().SetActive(true);
  return enemy;
}

}  // namespace game
