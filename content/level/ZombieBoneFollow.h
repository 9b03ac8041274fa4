// ZombieBoneFollow: makes the zombie's visible body ride its ragdoll while the body animator
// is off, and puts the body and the bones back at their rest placement when it is on again.
// Depends on engine/core Transform and engine/render Animator. Main thread only.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

namespace content {

// Sits on the object that carries the body mesh. The mesh keeps the placement it had
// relative to the followed bone when SetBone was called, so give it a sibling bone (or any
// bone that does not move the mesh's own parent) to avoid feeding the bone's motion back.
class ZombieBoneFollow : public engine::Behaviour {
 public:
  // The bone whose world pose the body takes while the ragdoll is on; records the body's
  // current offset from it and the body's current local placement as its rest placement.
  void SetBone(engine::Transform* bone);
  // The body animator: disabled means the ragdoll is on.
  void SetAnimator(engine::Animator* animator);
  // Records the bone's current local placement as the one it gets back when the ragdoll ends.
  void AddRestBone(engine::Transform& bone);
  // True from the first late update with the ragdoll on until the body is put back.
  [[nodiscard]] bool Following() const { return _following; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct RestPose {
    engine::Ref<engine::Transform> bone;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  void Follow(const engine::Transform& bone);
  void PutBack();

  engine::Ref<engine::Transform> _bone;
  engine::Ref<engine::Animator> _animator;
  glm::vec3 _offsetPosition{0.0f};
  glm::quat _offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _restPosition{0.0f};
  glm::quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<RestPose> _restBones;
  bool _following = false;
};

}  // namespace content
