// TargetManager: the level's one registry of live targets, filled from the game hub's
// spawn and removal events while enabled, and the search that hands a turret the first
// eligible target in arrival order, marked as held. Depends on ITarget, GameEvent and Turret.
// Main thread only.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ITarget;
class Turret;

class TargetManager : public engine::Behaviour {
 public:
  // The level's manager, or null when none exists (a turret then takes no target).
  [[nodiscard]] static TargetManager* Instance() { return _instance.Get(); }

  // The first target in arrival order that has life, is not held, lies within the turret's
  // range (inclusive, height included) and inside its attack wedge, with a priority of 0 or
  // more; it is marked as held before it is returned. Null when none qualifies.
  [[nodiscard]] ITarget* GetTarget(Turret& turret);
  // Whether the point lies within ±AngleAttack degrees (inclusive) of the turret mount's
  // forward direction, measured on the ground plane.
  [[nodiscard]] bool HaveZone(const glm::vec3& target, const Turret& zoneAttack);
  // The number of registered targets.
  [[nodiscard]] int CountTarget() const { return static_cast<int>(_targets.size()); }
  // The registered targets in arrival order.
  [[nodiscard]] const std::vector<ITarget*>& Targets() const { return _targets; }

  // GameEvent::OnSpawnTarget: appends the target unless it is listed already.
  void GameEventOnOnSpawnTarget(ITarget& target);
  // GameEvent::OnDispawnTarget: removes the target's entry when listed.
  void GameEventOnOnDispawnTarget(ITarget& target);

 protected:
  // Becomes the instance, or destroys its own object when a live manager already is.
  void Awake() override;
  // Listens to the hub's target events (no replay of targets announced before).
  void OnEnable() override;
  // Stops listening; the list keeps its members.
  void OnDisable() override;

 private:
  static inline engine::Ref<TargetManager> _instance;

  // Borrowed: every target leaves through the hub's removal event before it goes.
  std::vector<ITarget*> _targets;
  float _maxDistance = 0;
  int _minPriority = 0;
  glm::vec3 _turretPosition{0.0f};
  glm::vec3 _targetPosition{0.0f};
};

}  // namespace game
