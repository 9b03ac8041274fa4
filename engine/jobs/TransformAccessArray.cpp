// TransformAccessArray: entry bookkeeping and the checks that make a job over it race-free.
// Depends on Transform, JobState. Main thread only.
#include "engine/jobs/TransformAccessArray.h"

#include <stdexcept>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/jobs/JobState.h"

namespace engine {
namespace {

int CheckedBatchSize(int batchSize) {
  if (batchSize < 1)
    throw std::invalid_argument(fmt::format("batchSize must be at least 1 (got {}); pass 1 for per-item work",
                                            batchSize));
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
  _hierarchyChecked = false;
}

void TransformAccessArray::Add(Transform& transform) {
  CheckNotBusy("Add");
  _transforms.emplace_back(&transform);
  _created = true;
  _hierarchyChecked = false;
}

void TransformAccessArray::RemoveAtSwapBack(int index) {
  CheckNotBusy("RemoveAtSwapBack");
  if (index < 0 || index >= Length())
    throw std::out_of_range(fmt::format("index {} is outside the transform array of length {}", index, Length()));
  _transforms[static_cast<size_t>(index)] = _transforms.back();
  _transforms.pop_back();
}

void TransformAccessArray::SetTransforms(const std::vector<Transform*>& transforms) {
  CheckNotBusy("SetTransforms");
  _transforms.clear();
  _transforms.reserve(transforms.size());
  for (Transform* t : transforms) {
    if (t == nullptr) throw std::invalid_argument("a transform access array needs live transforms; drop null entries first");
    _transforms.emplace_back(t);
  }
  _created = true;
  _hierarchyChecked = false;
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
  _hierarchyChecked = false;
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
      throw std::invalid_argument(fmt::format(
          "the transform of '{}' is listed twice in a transform array; list each transform once",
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

std::vector<Transform*> TransformAccessArray::BeginJob(const std::shared_ptr<detail::TransformJobState>& job) {
  if (!_created) throw std::logic_error("the transform array is not created; build it from transforms first");
  if (auto pending = _job.lock(); pending && !pending->completed)
    throw std::logic_error(
        "a job over this transform array is still pending; call Complete() on its handle before scheduling another");
  if (!_hierarchyChecked) CheckHierarchy();
  std::vector<Transform*> resolved;
  resolved.reserve(_transforms.size());
  for (const Ref<Transform>& ref : _transforms) resolved.push_back(ref.Get());
  _job = job;
  return resolved;
}

}  // namespace engine
