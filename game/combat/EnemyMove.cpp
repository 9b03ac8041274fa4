// EnemyMove: path requests on target moves, path callbacks and the waypoint walk.
// Depends on engine/nav Seeker, engine/core Resources, MoveSettings. Main thread only.
#include "game/combat/EnemyMove.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace game {
namespace {
// Positions closer than this (squared) count as the same, so a resting target asks nothing.
constexpr float kSamePositionSqr = 9.99999944e-11f;
}  // namespace

void EnemyMove::Awake() {
  if (!_settings) _settings = engine::Resources::Load<MoveSettings>("MoveSettings");
  if (!_settings) _settings = std::make_shared<MoveSettings>();
  if (!_seeker) _seeker = engine::Ref<engine::Seeker>(gameObject().GetComponent<engine::Seeker>());
  if (!_animator)
    _animator = engine::Ref<engine::Animator>(gameObject().GetComponentInChildren<engine::Animator>(true));
}

void EnemyMove::OnEnable() {
  MonoCache::OnEnable();
  _lastPosition = transform().Position();
}

void EnemyMove::OnDisable() {
  MonoCache::OnDisable();
  _requestWaiting = false;
  SetTarget(nullptr);
}

void EnemyMove::SetTarget(engine::Transform* target) {
  if (target == nullptr || !target->IsAlive()) return;
  const glm::vec3 position = target->Position();
  if (_target.Get() == target) {
    const glm::vec3 moved = position - _lastPosition;
    if (glm::dot(moved, moved) < kSamePositionSqr) return;
  }
  _target = engine::Ref<engine::Transform>(target);
  _lastPosition = position;
  RequestPath();
}

void EnemyMove::RequestPath() {
  engine::Seeker* seeker = _seeker.Get();
  // A seeker that is switched off cannot ask; enabling this object forgets the last position,
  // so the request follows in its first frame.
  if (seeker == nullptr || !seeker->IsActiveAndEnabled()) return;
  // The seeker answers a frame later and drops a pending request that is replaced, so asking
  // again every frame for a target that moves every frame (the train) would never get an
  // answer. The newest position waits for the answer in flight and is asked for as soon as
  // it lands: still one request per frame, each answered the next frame.
  if (!seeker->IsDone()) {
    _requestWaiting = true;
    return;
  }
  _requestWaiting = false;
  seeker->StartPath(transform().Position(), _lastPosition,
                    [self = engine::Ref<EnemyMove>(this)](const engine::PathPtr& path) {
                      EnemyMove* move = self.Get();
                      if (move == nullptr) return;
                      move->Callback(path);
                      if (move->_requestWaiting) move->RequestPath();
                    });
}

void EnemyMove::Callback(const engine::Path& path) {
  if (path.error) return;
  Callback(std::make_shared<engine::Path>(path));
}

void EnemyMove::Callback(const engine::PathPtr& path) {
  if (path == nullptr || path->error) return;
  _path = path;
  _reachedEndOfPath = false;
  _currentWayPoint = 0;
}

void EnemyMove::SetCurrentSpeed(float value) {
  _currentSpeed = value;
  if (engine::Animator* animator = _animator.Get()) animator->SetFloat("SpeedMove", value);
}

void EnemyMove::GlobalUpdate() {
  if (engine::Transform* target = _target.Get()) SetTarget(target);
  if (_path == nullptr) return;
  const auto& points = _path->vectorPath;
  // An error-free path always has a point; an empty one gives nothing to walk to.
  if (points.empty()) return;
  _reachedEndOfPath = false;
  const glm::vec3 position = transform().Position();
  const float reach = _settings->NextWayPointDistance();
  while (true) {
    const float distance = glm::distance(position, points.at(static_cast<size_t>(_currentWayPoint)));
    if (distance >= reach) break;
    if (_currentWayPoint + 1 < static_cast<int>(points.size())) {
      ++_currentWayPoint;
    } else {
      _reachedEndOfPath = true;
      break;
    }
  }
  _nextPoint = points.at(static_cast<size_t>(_currentWayPoint));
}

}  // namespace game
