// EnemyRagdoll: switches a zombie between its animated body and a physical ragdoll of bones,
// following the zombie's state. Depends on EnemyState, engine/physics Rigidbody, engine/render
// Animator, Renderer and Material. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/combat/EnemyState.h"

namespace game {

class Enemy;

class EnemyRagdoll : public engine::Behaviour {
 public:
  // The zombie's new state: Dead falls, StandUp gets up with a random walk style ("Walk" 0..3),
  // Idle and Move change nothing. Another value is an out-of-range error naming "state".
  void CurrentEnemyOnOnUpdateState(EnemyState state);
  // On: animator off, dead material, bones loose with an impulse on bone 0 backwards and up.
  // Off: animator on, life material, bones kinematic. Both put the bones back at their first
  // recorded local positions.
  void SetStateRagdoll(bool state);
  // Appends each bone's local position, in bone order.
  void UpdatePositions();

  // --- designer data (template builders and tests) ---
  // Bone 0 is the one that receives the fall impulse.
  void AddBone(engine::Rigidbody& bone) { _bones.emplace_back(&bone); }
  [[nodiscard]] const std::vector<engine::Ref<engine::Rigidbody>>& Bones() const { return _bones; }
  // Whose forward direction sets the fall.
  void SetGlobalModel(engine::Transform* model) { _globalModel = engine::Ref<engine::Transform>(model); }
  // The body model, put back at its parent's origin by every switch.
  void SetLocalModel(engine::Transform* model) { _localModel = engine::Ref<engine::Transform>(model); }
  void SetAnimator(engine::Animator* animator) { _animator = engine::Ref<engine::Animator>(animator); }
  // Strength of the fall impulse (100 by default).
  void SetForceDead(float force) { _forceDead = force; }
  [[nodiscard]] float ForceDead() const { return _forceDead; }
  void SetRenderer(engine::Renderer* renderer) { _renderer = engine::Ref<engine::Renderer>(renderer); }
  void SetLifeMaterial(std::shared_ptr<engine::Material> material) { _lifeMaterial = std::move(material); }
  void SetDeadMaterial(std::shared_ptr<engine::Material> material) { _deadMaterial = std::move(material); }
  void SetCurrentEnemy(Enemy* enemy);
  // Each bone's local position as first recorded (empty until the first switch).
  [[nodiscard]] const std::vector<glm::vec3>& StartPositions() const { return _startPosition; }

 private:
  std::vector<engine::Ref<engine::Rigidbody>> _bones;
  engine::Ref<engine::Transform> _globalModel;
  engine::Ref<engine::Transform> _localModel;
  engine::Ref<engine::Animator> _animator;
  float _forceDead = 100;
  engine::Ref<engine::Renderer> _renderer;
  std::shared_ptr<engine::Material> _lifeMaterial;
  std::shared_ptr<engine::Material> _deadMaterial;
  engine::Ref<Enemy> _currentEnemy;  // kept for the designer's view; nothing reads it
  std::vector<glm::vec3> _startPosition;
};

}  // namespace game
