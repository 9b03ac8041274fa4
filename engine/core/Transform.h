// Transform: position, rotation and scale of a game object, local to its parent, and the
// ordered list of its children. Hierarchy changes: main thread only, never while a job runs.
//
// World values (matrix and its inverse, position, rotation, lossy scale) are cached per
// transform. A write of a local value or of the parent marks the transform and its descendants
// stale; the marking stops at a transform already stale, which keeps the invariant "a stale
// transform's descendants are stale" (so a transform is cleared of stale only once its stale
// ancestors are). A read computes what is missing exactly as the parent-chain walk does (the
// same products in the same order), so a cached value is bit for bit the uncached one.
// The local values and the flags live in the engine's packed pose store (TransformPoses), so a
// job's loop over many transforms reads and writes them without touching the Transform objects.
// Threads: the flags are atomics; only the main thread fills a cache or clears the stale mark
// (a value is published with release and read back after an acquire of its bit). Any other
// thread that meets a missing value computes it from the local values without storing it, so
// workers reading the same transform never write it. A worker writes only the transforms of its
// own job indices, and marking those stale reaches only their own descendants, which no other
// index of the job owns (an array never holds a transform together with its ancestor).
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TransformPoses.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() : _pose(TransformPoses::Acquire(*this, kStale)) {}
  ~Transform() override { TransformPoses::Release(_pose); }
  // The pose slot belongs to this transform alone.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // Placement relative to the parent (to the world for roots).
  [[nodiscard]] const glm::vec3& LocalPosition() const { return _pose.Position(); }
  void SetLocalPosition(const glm::vec3& p) {
    _pose.Position() = p;
    MarkStale();
  }
  [[nodiscard]] const glm::quat& LocalRotation() const { return _pose.Rotation(); }
  void SetLocalRotation(const glm::quat& q);
  [[nodiscard]] const glm::vec3& LocalScale() const { return _pose.Scale(); }
  void SetLocalScale(const glm::vec3& s) {
    _pose.Scale() = s;
    MarkStale();
  }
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
  // Names the world placement the transform's world values belong to, for caches of values
  // derived from them: two equal stamps other than 0 mean that no world value changed in
  // between (no local value of the transform or of an ancestor, nor a parent). It is 0 while the
  // transform is stale; a world value read on the main thread clears that, so read the values
  // first and then the stamp.
  [[nodiscard]] uint32_t WorldStamp() const {
    if ((_pose.Cache().load(std::memory_order_relaxed) & kStale) != 0) return 0;
    return _staleMarks.load(std::memory_order_relaxed);
  }

 private:
  friend class World;
  friend class GameObject;
  // The jobs module reads and writes members' poses in the store directly.
  friend class TransformAccess;
  friend class TransformAccessArray;

  // Bits of the cache flags (in the pose slot): kStale, or which world values are held.
  enum CacheBit : uint8_t {
    kStale = 1,
    kMatrix = 2,
    kInverse = 4,
    kPosition = 8,
    kRotation = 16,
    kScale = 32,
  };
  // Marks this transform and its descendants stale after a change of a local value or of the
  // parent (any thread, for the transforms it may write).
  void MarkStale() {
    if ((_pose.Cache().load(std::memory_order_relaxed) & kStale) == 0) MarkSubtreeStale();
  }
  void MarkSubtreeStale();
  // The held value's bit after an acquire (a value whose bit is set may be read).
  [[nodiscard]] bool Holds(CacheBit bit) const { return (_pose.Cache().load(std::memory_order_acquire) & bit) != 0; }
  // Main thread: whether a value just computed may be stored.
  [[nodiscard]] static bool MayStore();
  // Main thread, after storing a value: sets its bit, first clearing the stale mark of this
  // transform and of its stale ancestors.
  void Stored(CacheBit bit) const;
  // The world value the bit names: the one held, else compute() (stored when MayStore()).
  template <class T, class Compute>
  [[nodiscard]] T Cached(CacheBit bit, T& held, Compute&& compute) const;
  // The parent-chain walks.
  [[nodiscard]] glm::mat4 ComputeLocalToWorld() const;
  [[nodiscard]] glm::quat ComputeRotation() const;
  [[nodiscard]] glm::vec3 ComputeLossyScale() const;

  // Where the local position, rotation, scale and cache flags live; a local write touches this
  // object only when it first marks it stale. Beside the parent, so an access made from a
  // Transform reads one line of it.
  PoseSlot _pose;
  Transform* _parent = nullptr;
  // Counts the times the transform was marked stale: every change of a world value comes after
  // one (a transform not stale has no stale ancestor, so the marking reaches it). Never 0.
  std::atomic<uint32_t> _staleMarks{1};
  std::vector<Transform*> _children;

  mutable glm::mat4 _worldMatrix{1.0f};
  mutable glm::mat4 _worldInverse{1.0f};
  mutable glm::vec3 _worldPosition{0, 0, 0};
  mutable glm::quat _worldRotation{1, 0, 0, 0};
  mutable glm::vec3 _lossyScale{1, 1, 1};
};

// Quaternion from Euler degrees applied Z, then X, then Y; and back (degrees in [0, 360)).
[[nodiscard]] glm::quat EulerToQuat(const glm::vec3& degrees);
[[nodiscard]] glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
