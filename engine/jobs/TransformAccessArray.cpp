// TransformAccessArray: entry bookkeeping, the checks that make a job over it race-free and
// the resolved members kept between jobs. Depends on Transform, TransformPoses, Object, JobState. Main thread
// only.
#include "engine/jobs/TransformAccessArray.h"

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/jobs/JobState.h"

namespace engine {
namespace {

int CheckedBatchSize(int batchSize) {
  if (batchSize < 1)
    throw std::invalid_argument(
        fmt::format("batchSize must be at least 1 (got {}); pass 1 for per-item work", batchSize));
  return batchSize;
}

}  // namespace

TransformAccessArray::TransformAccessArray(const std::vector<Transform*>& transforms, int batchSize)
    : _batchSize(CheckedBatchSize(batchSize)), _created(true) {
  SetTransforms(transforms);
}

TransformAccessArray::TransformAccessArray(const std::vector<Ref<Transform>>& transforms, int batchSize)
    : _batchSize(CheckedBatchSize(batchSize)), _created(true) {
  _transforms.reserve(transforms.size());
  for (const Ref<Transform>& t : transforms) {
    if (!t) throw std::invalid_argument("a transform access array needs live transforms; drop empty references first");
    _transforms.push_back(t);
  }
}

void TransformAccessArray::Dispose() {
  CheckNotBusy("Dispose");
  _transforms.clear();
  _transforms.shrink_to_fit();
  _created = false;
  MembershipChanged();
}

void TransformAccessArray::Add(Transform& transform) {
  CheckNotBusy("Add");
  _transforms.emplace_back(&transform);
  _created = true;
  MembershipChanged();
}

void TransformAccessArray::RemoveAtSwapBack(int index) {
  CheckNotBusy("RemoveAtSwapBack");
  if (index < 0 || index >= Length())
    throw std::out_of_range(fmt::format("index {} is outside the transform array of length {}", index, Length()));
  _transforms[static_cast<size_t>(index)] = _transforms.back();
  _transforms.pop_back();
  MembershipChanged();
}

void TransformAccessArray::SetTransforms(const std::vector<Transform*>& transforms) {
  CheckNotBusy("SetTransforms");
  _transforms.clear();
  _transforms.reserve(transforms.size());
  for (Transform* t : transforms) {
    if (t == nullptr)
      throw std::invalid_argument("a transform access array needs live transforms; drop null entries first");
    _transforms.emplace_back(t);
  }
  _created = true;
  MembershipChanged();
}

Transform* TransformAccessArray::Get(int index) const {
  if (index < 0 || index >= Length())
    throw std::out_of_range(fmt::format("index {} is outside the transform array of length {}", index, Length()));
  return _transforms[static_cast<size_t>(index)].Get();
}

void TransformAccessArray::Set(int index, Transform& transform) {
  CheckNotBusy("Set");
  if (index < 0 || index >= Length())
    throw std::out_of_range(fmt::format("index {} is outside the transform array of length {}", index, Length()));
  _transforms[static_cast<size_t>(index)] = Ref<Transform>(&transform);
  MembershipChanged();
}

void TransformAccessArray::CheckNotBusy(const char* operation) const {
  if (auto job = _job.lock(); job && !job->completed)
    throw std::logic_error(fmt::format(
        "{} on a transform array whose job is still running; call Complete() on the job's handle first", operation));
}

void TransformAccessArray::CheckHierarchy() const {
  // A job that writes a parent while another index reads its child's world values races, and
  // so does one that lists a transform twice; both are refused up front.
  std::unordered_set<const Transform*> members;
  members.reserve(_transforms.size());
  for (const Ref<Transform>& ref : _transforms) {
    const Transform* t = ref.Get();
    if (t != nullptr && !members.insert(t).second)
      throw std::invalid_argument(
          fmt::format("the transform of '{}' is listed twice in a transform array; list each transform once",
                      t->gameObject().Name()));
  }
  for (const Transform* t : members) {
    for (const Transform* p = t->Parent(); p != nullptr; p = p->Parent()) {
      if (members.contains(p))
        throw std::invalid_argument(fmt::format(
            "the transform array lists '{}' together with its ancestor '{}'; a job may not move a transform and "
            "its ancestor at once — schedule them in separate jobs",
            t->gameObject().Name(), p->gameObject().Name()));
    }
  }
  _hierarchyChecked = true;
}

bool TransformAccessArray::Resolve() {
  const size_t count = _transforms.size();
  // The parents recorded last time, to tell whether a member changed parent since.
  std::vector<const Transform*> before;
  if (_members && !_membersStale && _members->entries.size() == count) {
    before.reserve(count);
    for (const detail::JobMembers::Entry& entry : _members->entries)
      before.push_back(entry.parent < 0 ? nullptr : _members->parents[static_cast<size_t>(entry.parent)].parent);
  }
  // A job that was completed gave the members back; one still referenced elsewhere keeps its own.
  if (!_members || _members.use_count() > 1) _members = std::make_shared<detail::JobMembers>();
  detail::JobMembers& members = *_members;
  members.entries.assign(count, {});
  members.chunks = TransformPoses::Chunks();
  members.parents.clear();
  std::unordered_map<const Transform*, int> parentSlots;
  bool reparented = false;
  for (size_t i = 0; i < count; ++i) {
    const Transform* transform = _transforms[i].Get();
    if (transform == nullptr) continue;
    detail::JobMembers::Entry& entry = members.entries[i];
    entry.pose = TransformPoses::Number(transform->_pose);
    const Transform* parent = transform->Parent();
    if (!before.empty() && before[i] != parent) reparented = true;
    if (parent == nullptr) continue;
    const auto [slot, added] = parentSlots.try_emplace(parent, static_cast<int>(members.parents.size()));
    if (added) members.parents.push_back({.parent = parent});
    entry.parent = slot->second;
  }
  _membersStale = false;
  _resolvedAtRelease = ObjectSlots::ReleaseCount();
  _resolvedAtHierarchy = Transform::HierarchyVersion();
  return reparented;
}

void TransformAccessArray::RefreshParents() {
  // Parents move between jobs, so their placement is taken at every schedule; the values are
  // those of the parent's own accessors, so members compute exactly what a Transform would.
  for (detail::ParentPlacement& placement : _members->parents) {
    placement.localToWorld = placement.parent->LocalToWorldMatrix();
    placement.worldToLocal = placement.parent->WorldToLocalMatrix();
    placement.rotation = placement.parent->Rotation();
    placement.inverseRotation = glm::inverse(placement.rotation);
  }
}

std::shared_ptr<const detail::JobMembers> TransformAccessArray::BeginJob(
    const std::shared_ptr<detail::TransformJobState>& job) {
  if (!_created) throw std::logic_error("the transform array is not created; build it from transforms first");
  if (auto pending = _job.lock(); pending && !pending->completed)
    throw std::logic_error(
        "a job over this transform array is still pending; call Complete() on its handle before scheduling another");
  // Recorded pointers stay valid while no object was destroyed (memory is released only after
  // a destroy), and the recorded parents are current while no transform changed parent.
  if (!_members || _membersStale || _members.use_count() > 1 || _resolvedAtRelease != ObjectSlots::ReleaseCount() ||
      _resolvedAtHierarchy != Transform::HierarchyVersion()) {
    // A member re-parented since the last job may now sit under another member.
    if (Resolve()) _hierarchyChecked = false;
  }
  if (!_hierarchyChecked) CheckHierarchy();
  RefreshParents();
  _job = job;
  return _members;
}

}  // namespace engine
