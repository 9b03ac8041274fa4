// PointSpawnEnemy: placing a zombie and the delay after it. Depends on Enemy, engine/core
// Random and Time. Main thread only.
#include "game/world/PointSpawnEnemy.h"

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/Enemy.h"

namespace game {

void PointSpawnEnemy::SetEnemy(Enemy& enemy) {
  const glm::vec3 r = engine::Random::InsideUnitSphere();
  enemy.transform().SetPosition(transform().Position() + glm::vec3(r.x * _randomRadius, 0.0f, r.z * _randomRadius));
  enemy.gameObject().SetActive(true);
  _currentDelay = _delaySpawnEnemy;
}

bool PointSpawnEnemy::IsVisible() const {
  const engine::Renderer* renderer = _renderer.Get();
  return renderer != nullptr && renderer->IsVisible();
}

void PointSpawnEnemy::GlobalUpdate() {
  if (_currentDelay > 0) _currentDelay -= engine::Time::SmoothDeltaTime();
}

}  // namespace game
