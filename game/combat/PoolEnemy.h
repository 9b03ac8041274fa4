// PoolEnemy: the zombie pool of a level — zombies made from a template under the pool's object,
// handed out first-inactive-first, never destroyed. Depends on Enemy and engine/core Templates.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace game {

class Enemy;

class PoolEnemy : public engine::Behaviour {
 public:
  // The first zombie in list order whose object is inactive, activated; a new one when none is.
  Enemy& GetFreeEnemy();
  // A new zombie under the pool's object, deactivated and appended to the pool.
  Enemy& CreateEnemy();
  // Every zombie made so far, in creation order.
  [[nodiscard]] const std::vector<engine::Ref<Enemy>>& Enemies() const { return _pool; }

  // --- designer data ---
  // The zombie template; its root must carry an Enemy.
  void SetPrefab(engine::TemplateRef prefab) { _prefab = std::move(prefab); }
  // Zombies made at the pool's creation.
  void SetStartSize(int count) { _startSize = count; }

 protected:
  void Awake() override;

 private:
  engine::TemplateRef _prefab;
  int _startSize = 0;
  std::vector<engine::Ref<Enemy>> _pool;
};

}  // namespace game
