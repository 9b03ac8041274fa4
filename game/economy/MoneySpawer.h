// MoneySpawer: drops five coins from the static coin pool where a dead zombie lies, each
// jumping to a random point on the ground within one unit of it. Fills the pool when created.
// Depends on PoolMoneyObject, MoneyObject, Enemy and the event hub. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace game {

class Enemy;

class MoneySpawer : public engine::Behaviour {
 public:
  // Coins dropped by one zombie.
  static constexpr int kCoinsPerZombie = 5;
  // Coins made in advance when the spawner is created.
  static constexpr int kPoolSize = 20;

  // Listener of GameEvent::OnEnemyDead: drops the zombie's coins, then announces the list.
  void GameEventOnOnEnemyDead(Enemy& enemy);

  // The coin template (designer data, set before creation).
  void SetPrefabMoney(engine::TemplateRef prefab) { _prefabMoney = std::move(prefab); }

 protected:
  // Fills the coin pool under this object.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TemplateRef _prefabMoney;
};

}  // namespace game
