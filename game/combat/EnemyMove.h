// EnemyMove: a zombie's path to its target — asks the seeker for a new path whenever the
// target has moved, walks the waypoint index forward and publishes the next point that the
// movement jobs steer to. It never moves the zombie itself. Depends on MonoCache,
// MoveSettings, engine/nav Seeker and Path, engine/render Animator. Main thread only (path
// callbacks arrive on the main thread).
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/nav/Path.h"
#include "engine/nav/Seeker.h"
#include "engine/render/Animator.h"
#include "game/flow/MonoCache.h"
#include "game/flow/MoveSettings.h"

namespace game {

class EnemyMove : public MonoCache {
 public:
  // Where the zombie walks to (null when none or gone).
  [[nodiscard]] engine::Transform* Target() const { return _target.Get(); }
  // Requests a path to the target unless it is the current one and has not moved since the
  // last request. Null is ignored: the current target stays.
  void SetTarget(engine::Transform* target);
  // The waypoint the zombie walks to.
  [[nodiscard]] glm::vec3 NextPoint() const { return _nextPoint; }
  // True once the last waypoint is within reach.
  [[nodiscard]] bool ReachedEndOfPath() const { return _reachedEndOfPath; }
  // Walking speed, written each frame by the movement jobs.
  [[nodiscard]] float CurrentSpeed() const { return _currentSpeed; }
  // Stores the speed and writes it to the animator's "SpeedMove".
  void SetCurrentSpeed(float value);
  // Completion of a path request: a path with an error is ignored, else it replaces the
  // current one and walking starts again at its first point.
  void Callback(const engine::Path& path);
  // The same for the seeker's shared handle (kept without a copy).
  void Callback(const engine::PathPtr& path);

  // The path in use (null before the first error-free one).
  [[nodiscard]] const engine::Path* CurrentPath() const { return _path.get(); }
  // Index of the waypoint being walked to.
  [[nodiscard]] int CurrentWayPoint() const { return _currentWayPoint; }

  // --- designer data (template builders and tests) ---
  // The tuning asset (the shipped "MoveSettings" when none is set by Awake).
  void SetSettings(std::shared_ptr<MoveSettings> settings) { _settings = std::move(settings); }
  // When unset, Awake takes the Seeker of this object.
  void SetSeeker(engine::Seeker* seeker) { _seeker = engine::Ref<engine::Seeker>(seeker); }
  // When unset, Awake takes the first Animator below this object.
  void SetAnimator(engine::Animator* animator) { _animator = engine::Ref<engine::Animator>(animator); }

 protected:
  void Awake() override;
  // Registers and forgets the target's last position, so the first frame asks for a path
  // even when the target is the one of the previous life.
  void OnEnable() override;
  // Unregisters; the target and path stay until the next request replaces them.
  void OnDisable() override;
  // Re-requests when the target moved, then advances through the waypoints within reach.
  void GlobalUpdate() override;

 private:
  // Asks the seeker for a path to _lastPosition, or leaves it waiting while one is in flight.
  void RequestPath();

  std::shared_ptr<MoveSettings> _settings;
  engine::Ref<engine::Seeker> _seeker;
  int _currentWayPoint = 0;
  bool _reachedEndOfPath = false;
  engine::PathPtr _path;
  glm::vec3 _lastPosition{0.0f};
  engine::Ref<engine::Transform> _target;
  glm::vec3 _nextPoint{0.0f};
  engine::Ref<engine::Animator> _animator;
  float _currentSpeed = 0;
  // The target moved while a request was in flight; asked for when that one lands.
  bool _requestWaiting = false;
};

}  // namespace game
