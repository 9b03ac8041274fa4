// TransformAccess: what a transform job may touch of one transform — its world and local
// placement — and nothing of the hierarchy. Depends on engine/core Transform.
// Any thread, inside a job over an array the transform belongs to; each index is touched by one
// worker only, and world values stay valid because no parent changes while a job runs.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace engine {

class TransformAccess {
 public:
  TransformAccess() = default;
  explicit TransformAccess(Transform* transform) : _transform(transform) {}

  // False for an index whose transform was destroyed after the array was built; such indices
  // are skipped by the scheduler, so a job body only sees valid ones.
  [[nodiscard]] bool IsValid() const { return _transform != nullptr; }

  // World placement (computed through the parent chain, which no job may change).
  [[nodiscard]] glm::vec3 Position() const { return _transform->Position(); }
  void SetPosition(const glm::vec3& p) { _transform->SetPosition(p); }
  [[nodiscard]] glm::quat Rotation() const { return _transform->Rotation(); }
  void SetRotation(const glm::quat& q) { _transform->SetRotation(q); }

  // Placement relative to the parent.
  [[nodiscard]] glm::vec3 LocalPosition() const { return _transform->LocalPosition(); }
  void SetLocalPosition(const glm::vec3& p) { _transform->SetLocalPosition(p); }
  [[nodiscard]] glm::quat LocalRotation() const { return _transform->LocalRotation(); }
  void SetLocalRotation(const glm::quat& q) { _transform->SetLocalRotation(q); }
  [[nodiscard]] glm::vec3 LocalScale() const { return _transform->LocalScale(); }
  void SetLocalScale(const glm::vec3& s) { _transform->SetLocalScale(s); }

 private:
  Transform* _transform = nullptr;
};

}  // namespace engine
