// TransformAccessArray: entry bookkeeping and the checks that make a job over it race-free.
// Depends on Transform, JobState. Main thread only.
#include "engine/jobs/TransformAccessArray.h"

#include <stdexcept>
#include <unordered_set>

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "engine/core/GameObject.h"
#include "engine/jobs/JobState.h"

namespace engine {
namespace {

// Arrays at least this long have their handles checked on the workers.
constexpr int kParallelResolveCount = 16384;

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
    if (t == nullptr)
      throw std::invalid_argument("a transform access array needs live transforms; drop null entries first");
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

std::shared_ptr<const std::vector<Transform*>> TransformAccessArray::BeginJob(
    const std::shared_ptr<detail::TransformJobState>& job) {
  if (!_created) throw std::logic_error("the transform array is not created; build it from transforms first");
  if (auto pending = _job.lock(); pending && !pending->completed)
    throw std::logic_error(
        "a job over this transform array is still pending; call Complete() on its handle before scheduling another");
  if (!_hierarchyChecked) CheckHierarchy();
  // A job that was completed gave its list back; one still referenced elsewhere keeps it.
  if (!_resolved || _resolved.use_count() > 1) _resolved = std::make_shared<std::vector<Transform*>>();
  std::vector<Transform*>& resolved = *_resolved;
  const int count = Length();
  resolved.resize(static_cast<size_t>(count));
  const auto resolve = [this, &resolved](int begin, int end) {
    for (int i = begin; i < end; ++i) resolved[static_cast<size_t>(i)] = _transforms[static_cast<size_t>(i)].Get();
  };
  if (count < kParallelResolveCount) {
    resolve(0, count);
  } else {
    // The main thread waits here, so the object table the handles are checked against cannot
    // change while workers read it; on large arrays this check is the scheduler's main cost.
    detail::PublishJob(job.get());
    tbb::parallel_for(tbb::blocked_range<int>(0, count, 4096), [&](const tbb::blocked_range<int>& r) {
      detail::AcquireJob(job.get());
      resolve(r.begin(), r.end());
      detail::PublishJob(job.get());
    });
    detail::AcquireJob(job.get());
  }
  _job = job;
  return _resolved;
}

}  // namespace engine
