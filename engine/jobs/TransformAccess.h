// TransformAccess: what a transform job may touch of one transform — its world and local
// placement — and nothing of the hierarchy. It works on the transform's slot in the pose store,
// so a job's loop touches the Transform objects only where a value needs the hierarchy.
// Depends on engine/core Transform and TransformPoses.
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
      : _pose(transform != nullptr ? transform->_pose : PoseSlot{}),
        _root(transform != nullptr && transform->Parent() == nullptr) {}
  // An access to the pose in the slot, whose world values use the placement of its parent,
  // which must be the owning transform's current parent (root: null placement and root true).
  TransformAccess(PoseSlot pose, const detail::ParentPlacement* parent, bool root)
      : _pose(pose), _parent(parent), _root(root) {}

  // False for an index whose transform was destroyed after the array was built; such indices
  // are skipped by the scheduler, so a job body only sees valid ones.
  [[nodiscard]] bool IsValid() const { return _pose.chunk != nullptr; }

  // World placement. The setters take values: a reference to a temporary would make its way to
  // the slot through the stack.
  [[nodiscard]] glm::vec3 Position() const {
    if (_root) return _pose.Position();
    if (_parent != nullptr) return glm::vec3(_parent->localToWorld * glm::vec4(_pose.Position(), 1.0f));
    return _pose.Owner().Position();
  }
  void SetPosition(glm::vec3 p) {
    if (_root) {
      SetLocalPosition(p);
    } else if (_parent != nullptr) {
      SetLocalPosition(glm::vec3(_parent->worldToLocal * glm::vec4(p, 1.0f)));
    } else {
      _pose.Owner().SetPosition(p);
    }
  }
  [[nodiscard]] glm::quat Rotation() const {
    if (_root) return _pose.Rotation();
    if (_parent != nullptr) return _parent->rotation * _pose.Rotation();
    return _pose.Owner().Rotation();
  }
  void SetRotation(glm::quat q) {
    if (_root) {
      SetLocalRotation(q);
    } else if (_parent != nullptr) {
      SetLocalRotation(_parent->inverseRotation * q);
    } else {
      _pose.Owner().SetRotation(q);
    }
  }

  // Placement relative to the parent; the writes do what the Transform's own setters do.
  [[nodiscard]] glm::vec3 LocalPosition() const { return _pose.Position(); }
  void SetLocalPosition(glm::vec3 p) {
    _pose.Position() = p;
    MarkStale();
  }
  [[nodiscard]] glm::quat LocalRotation() const { return _pose.Rotation(); }
  void SetLocalRotation(glm::quat q) {
    _pose.Rotation() = glm::normalize(q);
    MarkStale();
  }
  [[nodiscard]] glm::vec3 LocalScale() const { return _pose.Scale(); }
  void SetLocalScale(glm::vec3 s) {
    _pose.Scale() = s;
    MarkStale();
  }

 private:
  // Transform::MarkStale on the slot: the owner is touched only when it was not stale yet.
  void MarkStale() {
    if ((_pose.Cache().load(std::memory_order_relaxed) & Transform::kStale) == 0) _pose.Owner().MarkSubtreeStale();
  }

  PoseSlot _pose;
  const detail::ParentPlacement* _parent = nullptr;
  bool _root = false;
};

}  // namespace engine
