// TargetManager: the live-target registry and the target search. Depends on GameEvent,
// ITarget, Turret, TurretSettings and engine/math. Main thread only.
#include "game/combat/TargetManager.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "game/combat/ITarget.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretSettings.h"
#include "game/flow/GameEvent.h"

namespace game {

// Keeps a list of borrowed target pointers in step with two hub events and answers turret searches
// from it. A search walks the list from the front and stops at the first target that passes its
// tests. The held mark it sets there makes later searches skip that target until the mark is
// cleared again. Distance and priority limits are reset for each search, so nothing carries over
// between turrets.
void TargetManager::Awake() {
  if (TargetManager* existing = _instance.Get(); existing != nullptr && existing != this) {
    engine::Destroy(gameObject());
    return;
  }
  _instance = engine::Ref<TargetManager>(this);
}

void TargetManager::OnEnable() {
  GameEvent::OnSpawnTarget.Add(*this, &TargetManager::GameEventOnOnSpawnTarget);
  GameEvent::OnDispawnTarget.Add(*this, &TargetManager::GameEventOnOnDispawnTarget);
}

void TargetManager::OnDisable() {
  GameEvent::OnSpawnTarget.Remove(*this, &TargetManager::GameEventOnOnSpawnTarget);
  GameEvent::OnDispawnTarget.Remove(*this, &TargetManager::GameEventOnOnDispawnTarget);
}

void TargetManager::GameEventOnOnSpawnTarget(ITarget& target) {
  // Removal erases a single entry, so a target listed twice would leave a stale pointer behind.
  if (std::find(_targets.begin(), _targets.end(), &target) == _targets.end()) _targets.push_back(&target);
}

void TargetManager::GameEventOnOnDispawnTarget(ITarget& target) {
  if (auto it = std::find(_targets.begin(), _targets.end(), &target); it != _targets.end()) _targets.erase(it);
}

ITarget* TargetManager::GetTarget(Turret& turret) {
  _maxDistance = std::numeric_limits<float>::max();
  _minPriority = 0;
  const glm::vec3 from = turret.transform().Position();
  // Without settings the range is 0, so just a target exactly at the turret's position could pass.
  const float range = turret.Settings() ? turret.Settings()->DistanceAttack() : 0.0f;
  ITarget* winner = nullptr;
  for (ITarget* candidate : _targets) {
    if (!candidate->HaveLife() || candidate->HaveTarget()) continue;
    const glm::vec3 at = candidate->WorldTransform();
    const float d = glm::distance(from, at);
    // With range 10, a target 8 away on the ground and 6 higher is at distance 10 and still
    // passes.
    if (d > range || !(d < _maxDistance)) continue;
    if (!HaveZone(at, turret)) continue;
    if (candidate->Priority() < _minPriority) continue;
    _maxDistance = d;
    _minPriority = candidate->Priority();
    winner = candidate;
    break;
  }
  if (winner != nullptr) winner->SetTarget(true);
  return winner;
}

bool TargetManager::HaveZone(const glm::vec3& target, const Turret& zoneAttack) {
  _turretPosition = zoneAttack.transform().Position();
  _turretPosition.y = 0.0f;
  _targetPosition = target;
  _targetPosition.y = 0.0f;
  const glm::vec3 offset = _targetPosition - _turretPosition;
  // Dropping both heights to 0 keeps a high or low target from widening the angle. With forward
  // (0,0,1) and a limit of 45, offset (3,0,3) passes and (3,0,2), about 56 degrees, does not.
  return engine::Angle(zoneAttack.transform().Forward(), offset) <= zoneAttack.AngleAttack();
}

}  // namespace game
