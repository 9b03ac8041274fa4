// EnemyRagdoll: the animated-body / ragdoll switch and the bones' recorded positions.
// Depends on engine/physics Rigidbody, engine/render Animator and Renderer, engine/core
// Random. Main thread only.
#include "game/combat/EnemyRagdoll.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/combat/Enemy.h"

namespace game {

void EnemyRagdoll::SetCurrentEnemy(Enemy* enemy) { _currentEnemy = engine::Ref<Enemy>(enemy); }

void EnemyRagdoll::CurrentEnemyOnOnUpdateState(EnemyState state) {
  switch (state) {
    case EnemyState::Idle:
    case EnemyState::Move:
      return;
    case EnemyState::Dead:
      SetStateRagdoll(true);
      return;
    case EnemyState::StandUp:
      SetStateRagdoll(false);
      // One of the four walk styles of the body's animator.
      if (engine::Animator* animator = _animator.Get()) animator->SetInteger("Walk", engine::Random::Range(0, 4));
      return;
  }
  throw std::out_of_range(fmt::format("state {}: use one of StandUp, Idle, Move, Dead", static_cast<int>(state)));
}

// A bone that no longer exists still gets a zero entry, so index i here matches index i in _bones.
// Calling this again appends a second set, but SetStateRagdoll keeps reading the first one.
void EnemyRagdoll::UpdatePositions() {
  for (const auto& bone : _bones) {
    const engine::Rigidbody* body = bone.Get();
    _startPosition.push_back(body != nullptr ? body->transform().LocalPosition() : glm::vec3(0.0f));
  }
}

void EnemyRagdoll::SetStateRagdoll(bool state) {
  // Recorded once, before this switch changes anything, so the first call fixes the pose for all
  // later ones. Bones have to be added before it: with 10 recorded, an eleventh makes at(10)
  // throw.
  if (_startPosition.empty()) UpdatePositions();
  if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(!state);
  if (engine::Renderer* renderer = _renderer.Get()) renderer->SetMaterial(state ? _deadMaterial : _lifeMaterial);
  if (engine::Transform* model = _localModel.Get()) model->SetLocalPosition(glm::vec3(0.0f));
  for (size_t i = 0; i < _bones.size(); ++i) {
    engine::Rigidbody* bone = _bones[i].Get();
    if (bone == nullptr) continue;
    bone->SetIsKinematic(!state);
    // Speed left from an earlier fall is cleared, so the impulse below acts on a body at rest.
    bone->SetVelocity(glm::vec3(0.0f));
    bone->transform().SetLocalPosition(_startPosition.at(i));
  }
  // Getting up needs no push, and front() on an empty list would be undefined.
  if (!state || _bones.empty()) return;
  engine::Rigidbody* first = _bones.front().Get();
  if (first == nullptr) return;
  const glm::vec3 forward = _globalModel ? _globalModel->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
  // With forward (0, 0, 1) and force 100 the impulse is (0, 100, -100), about 141 long.
  first->AddForce((glm::vec3(0.0f, 1.0f, 0.0f) - forward) * _forceDead, engine::ForceMode::Impulse);
}

}  // namespace game
