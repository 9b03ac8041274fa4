// TransformAccess: what a transform job may touch of one transform — its world and local
// placement — and nothing of the hierarchy. Depends on engine/core Transform.
// Any thread, inside a job over an array the transform belongs to; each index is touched by one
// worker only, and world values stay valid because no parent changes while a job runs.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace engine {

namespace detail {

// A parent's world placement taken when the job was scheduled, shared by every member under it,
// so a member's world values cost one matrix product instead of a walk up the parent chain.
// Each value is the one the parent's own accessor returns, so positions and written rotations
// equal the Transform's own; a rotation read under a parent that has parents of its own groups
// the chain's products differently and may differ from the Transform's in the last bits.
struct ParentPlacement {
  const Transform* parent = nullptr;
  glm::mat4 localToWorld{1.0f};
  glm::mat4 worldToLocal{1.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::quat inverseRotation{1, 0, 0, 0};
};

}  // namespace detail

class TransformAccess {
 public:
  TransformAccess() = default;
  // An access that reads world values through the transform itself.
  explicit TransformAccess(Transform* transform)
      : _transform(transform), _root(transform != nullptr && transform->Parent() == nullptr) {}
  // An access whose world values use the placement of its parent, which must be the
  // transform's current parent (root: null placement and root true).
  TransformAccess(Transform* transform, const detail::ParentPlacement* parent, bool root)
      : _transform(transform), _parent(parent), _root(root) {}

  // False for an index whose transform was destroyed after the array was built; such indices
  // are skipped by the scheduler, so a job body only sees valid ones.
  [[nodiscard]] bool IsValid() const { return _transform != nullptr; }

  // World placement.
  [[nodiscard]] glm::vec3 Position() const {
    if (_root) return _transform->LocalPosition();
    if (_parent != nullptr) return glm::vec3(_parent->localToWorld * glm::vec4(_transform->LocalPosition(), 1.0f));
    return _transform->Position();
  }
  void SetPosition(const glm::vec3& p) {
    if (_root) {
      _transform->SetLocalPosition(p);
    } else if (_parent != nullptr) {
      _transform->SetLocalPosition(glm::vec3(_parent->worldToLocal * glm::vec4(p, 1.0f)));
    } else {
      _transform->SetPosition(p);
    }
  }
  [[nodiscard]] glm::quat Rotation() const {
    if (_root) return _transform->LocalRotation();
    if (_parent != nullptr) return _parent->rotation * _transform->LocalRotation();
    return _transform->Rotation();
  }
  void SetRotation(const glm::quat& q) {
    if (_root) {
      _transform->SetLocalRotation(q);
    } else if (_parent != nullptr) {
      _transform->SetLocalRotation(_parent->inverseRotation * q);
    } else {
      _transform->SetRotation(q);
    }
  }

  // Placement relative to the parent.
  [[nodiscard]] glm::vec3 LocalPosition() const { return _transform->LocalPosition(); }
  void SetLocalPosition(const glm::vec3& p) { _transform->SetLocalPosition(p); }
  [[nodiscard]] glm::quat LocalRotation() const { return _transform->LocalRotation(); }
  void SetLocalRotation(const glm::quat& q) { _transform->SetLocalRotation(q); }
  [[nodiscard]] glm::vec3 LocalScale() const { return _transform->LocalScale(); }
  void SetLocalScale(const glm::vec3& s) { _transform->SetLocalScale(s); }

 private:
  Transform* _transform = nullptr;
  const detail::ParentPlacement* _parent = nullptr;
  bool _root = false;
};

}  // namespace engine
