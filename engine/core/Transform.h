// Transform: position, rotation and scale of a game object, local to its parent, and the
// ordered list of its children. World values are computed from the parent chain on every
// read (no cache), so jobs may read and write distinct transforms in parallel while no
// parent changes. Hierarchy changes: main thread only, never while a job runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;

  // Placement relative to the parent (to the world for roots).
  [[nodiscard]] const glm::vec3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
  [[nodiscard]] const glm::quat& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const glm::quat& q);
  [[nodiscard]] const glm::vec3& LocalScale() const { return _localScale; }
  void SetLocalScale(const glm::vec3& s) { _localScale = s; }
  // Euler angles in degrees (rotation order Z, then X, then Y).
  [[nodiscard]] glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // Placement in the world.
  [[nodiscard]] glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  [[nodiscard]] glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  [[nodiscard]] glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // World scale ignoring shear (product of the chain's local scales).
  [[nodiscard]] glm::vec3 LossyScale() const;
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  // World axes of the object: +Z forward, +X right, +Y up.
  [[nodiscard]] glm::vec3 Forward() const;
  void SetForward(const glm::vec3& direction);
  [[nodiscard]] glm::vec3 Right() const;
  [[nodiscard]] glm::vec3 Up() const;

  [[nodiscard]] glm::mat4 LocalToWorldMatrix() const;
  [[nodiscard]] glm::mat4 WorldToLocalMatrix() const;
  [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const;
  [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  // Moves by a world-space offset (or a local one when relativeToSelf).
  void Translate(const glm::vec3& offset, bool relativeToSelf = false);
  // Rotates by Euler degrees about the local axes.
  void Rotate(const glm::vec3& eulerDegrees);
  // Turns +Z towards the point, keeping +Y close to worldUp.
  void LookAt(const glm::vec3& point, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy.
  [[nodiscard]] Transform* Parent() const { return _parent; }
  // Re-parents (null makes a root of the current scene). With worldPositionStays the world
  // placement is kept, otherwise the local values are kept. A cycle is an invalid-argument
  // error; a destroyed object or parent is a MissingReferenceError.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] int ChildCount() const { return static_cast<int>(_children.size()); }
  // Child at the index; out of range is std::out_of_range.
  [[nodiscard]] Transform& GetChild(int index) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  [[nodiscard]] Transform& Root();
  [[nodiscard]] bool IsChildOf(const Transform& other) const;
  // Child by name, or a path of names separated by '/'; null when absent.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  void DetachChildren();
  // Grows by one whenever any transform changes parent: while it stays the same, parents
  // recorded earlier are still current (caches of the hierarchy compare it).
  [[nodiscard]] static uint64_t HierarchyVersion();

 private:
  friend class World;
  friend class GameObject;
  glm::vec3 _localPosition{0, 0, 0};
  glm::quat _localRotation{1, 0, 0, 0};
  glm::vec3 _localScale{1, 1, 1};
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

// Quaternion from Euler degrees applied Z, then X, then Y; and back (degrees in [0, 360)).
[[nodiscard]] glm::quat EulerToQuat(const glm::vec3& degrees);
[[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
