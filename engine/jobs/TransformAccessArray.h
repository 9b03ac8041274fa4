// TransformAccessArray: the list of transforms a parallel transform job runs over, one job
// index per entry. Depends on engine/core Transform and Ref. Main thread only; it refuses
// changes while a job scheduled over it has not been completed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
struct JobMembers;
struct TransformJobState;
}  // namespace detail

class TransformAccessArray {
 public:
  // Entries per work item handed to a worker; small arrays stay on one worker.
  static constexpr int kDefaultBatchSize = 64;

  // An array that is not created yet (IsCreated() is false, Length() is 0).
  TransformAccessArray() = default;
  // Created from the transforms, in order; null entries are an invalid-argument error.
  explicit TransformAccessArray(const std::vector<Transform*>& transforms, int batchSize = kDefaultBatchSize);
  explicit TransformAccessArray(const std::vector<Ref<Transform>>& transforms, int batchSize = kDefaultBatchSize);
  TransformAccessArray(TransformAccessArray&&) noexcept = default;
  TransformAccessArray& operator=(TransformAccessArray&&) noexcept = default;
  TransformAccessArray(const TransformAccessArray&) = delete;
  TransformAccessArray& operator=(const TransformAccessArray&) = delete;

  // True between construction from transforms (or the first Add) and Dispose.
  [[nodiscard]] bool IsCreated() const { return _created; }
  // Forgets every entry; the array is not created afterwards.
  void Dispose();
  // Number of entries, destroyed transforms included (jobs skip those indices).
  [[nodiscard]] int Length() const { return static_cast<int>(_transforms.size()); }
  // Entries per work item.
  [[nodiscard]] int BatchSize() const { return _batchSize; }

  // Appends a transform (creates the array when needed).
  void Add(Transform& transform);
  // Removes the entry by moving the last one into its place (O(1); order changes).
  // An index outside [0, Length()) is an out-of-range error.
  void RemoveAtSwapBack(int index);
  // Replaces every entry, keeping the storage (a cheap rebuild after membership changes).
  void SetTransforms(const std::vector<Transform*>& transforms);
  // The transform at the index, or null once it was destroyed; out-of-range index is an error.
  [[nodiscard]] Transform* Get(int index) const;
  // Replaces the entry at the index.
  void Set(int index, Transform& transform);

  // For the scheduler: checks that no job is pending, that no transform is listed twice or
  // together with one of its ancestors (a job would then race on it), and returns the entries
  // resolved to the pose slots of live transforms (none for destroyed ones) with their parents'
  // placement taken now. Records the job as pending. Entries are resolved again only after the membership
  // changed, an object was destroyed or a transform changed parent; otherwise the last
  // resolution is reused, so a schedule costs nothing per member.
  [[nodiscard]] std::shared_ptr<const detail::JobMembers> BeginJob(
      const std::shared_ptr<detail::TransformJobState>& job);

 private:
  void CheckNotBusy(const char* operation) const;
  void CheckHierarchy() const;
  // Resolves every entry and records each member's parent; true when a member that was
  // resolved before has another parent now.
  bool Resolve();
  // Takes the current world placement of every recorded parent.
  void RefreshParents();
  // Called by every change of the entries.
  void MembershipChanged() {
    _hierarchyChecked = false;
    _membersStale = true;
  }

  std::vector<Ref<Transform>> _transforms;
  int _batchSize = kDefaultBatchSize;
  bool _created = false;
  mutable bool _hierarchyChecked = false;
  std::weak_ptr<detail::TransformJobState> _job;
  std::shared_ptr<detail::JobMembers> _members;
  bool _membersStale = true;
  uint64_t _resolvedAtRelease = 0;    // ObjectSlots::ReleaseCount() when _members was resolved
  uint64_t _resolvedAtHierarchy = 0;  // Transform::HierarchyVersion() then
};

}  // namespace engine
