// The shared state of one scheduled transform job: the resolved members, the body, the task
// group the workers run in (none for a job run inline) and the completion flags. Depends on
// oneTBB.
// Internal to engine/jobs: created on the main thread, read by workers while the job runs.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

#include <tbb/task_group.h>

#include "engine/jobs/JobMembers.h"
#include "engine/jobs/TransformJob.h"

namespace engine::detail {

struct TransformJobState;

// Hand-offs between the main thread and the workers. oneTBB orders them through its own
// queues, which a thread-sanitizer build cannot see into (the library is not instrumented), so
// there each hand-off is announced on the job; elsewhere these cost nothing.
// Called by the main thread before scheduling and by each work item before it ends.
void PublishJob(const TransformJobState* job);
// Called by each work item before it reads the job, and by the main thread after the wait.
void AcquireJob(const TransformJobState* job);

// The job pointer inside task bodies that oneTBB copies from worker to worker while it splits
// ranges. Copies go through a relaxed atomic so that a sanitizer build sees them as ordered
// (on x86 and ARM this is a plain load and store).
class JobPointer {
 public:
  explicit JobPointer(TransformJobState* job) { Store(job); }
  JobPointer(const JobPointer& other) { Store(other.Get()); }
  JobPointer& operator=(const JobPointer& other) {
    Store(other.Get());
    return *this;
  }
  [[nodiscard]] TransformJobState* Get() const {
    return std::atomic_ref<TransformJobState* const>(_job).load(std::memory_order_relaxed);
  }

 private:
  // Never written except atomically, not even by a member initialiser.
  void Store(TransformJobState* job) {
    std::atomic_ref<TransformJobState*>(_job).store(job, std::memory_order_relaxed);
  }
  TransformJobState* _job;
};

struct TransformJobState {
  TransformJobState() = default;
  TransformJobState(const TransformJobState&) = delete;
  TransformJobState& operator=(const TransformJobState&) = delete;
  // A job nobody completed is still waited for, so workers never outlive their state.
  ~TransformJobState();

  // Main thread: waits for the workers, releases the members and the body, and returns the
  // body's first exception (once).
  std::exception_ptr Wait();

  std::shared_ptr<const JobMembers> members;
  int count = 0;
  TransformRangeBody body;
  int batchSize = 1;
  int frame = 0;
  // Present while the job runs on the workers; a job run inline never had one.
  std::optional<tbb::task_group> group;
  std::atomic<bool> finished{false};
  std::exception_ptr error;
  bool waited = false;     // main thread: Wait ran
  bool completed = false;  // main thread: Complete was called or the engine completed it
};

}  // namespace engine::detail
