// Waiting on a transform job's task group; the body's exception is handed out once.
// Depends on oneTBB. Main thread only.
#include "engine/jobs/JobState.h"

#if defined(__SANITIZE_THREAD__)
extern "C" {
void __tsan_acquire(void* address);
void __tsan_release(void* address);
// oneTBB's own task bookkeeping (splitting, stealing, wait counters) runs partly in the
// library, which this build cannot instrument, so its accesses look unordered. Suppressed are
// races with a oneTBB header frame on top, and races inside its stealing and tree-node
// bookkeeping and task contexts, which never run job bodies, races on the job pointer oneTBB
// copies into its pooled task memory (it reuses that memory across threads unseen), and the
// allocations and string compares that the library itself calls on its own memory (Debian's
// build keeps no names for its internal functions, so called_from_lib is the narrowest
// handle: it skips only those calls made directly from the library, not a race in engine
// code whose stack passes through a worker). Races in engine code still report: the job's
// own hand-offs are announced through PublishJob/AcquireJob.
const char* __tsan_default_suppressions() {
  return "race_top:/oneapi/tbb/\n"
         "race:check_being_stolen\n"
         "race:mark_task_stolen\n"
         "race:offer_work_impl\n"
         "race:tbb::detail::d1::node::node\n"
         "race:tbb::detail::d1::tree_node\n"
         "race:tbb::detail::d1::task_group_context\n"
         "race:engine::detail::JobPointer\n"
         "called_from_lib:libtbb.so\n";
}
}
#endif

namespace engine::detail {

void PublishJob([[maybe_unused]] const TransformJobState* job) {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(const_cast<TransformJobState*>(job));
#endif
}

void AcquireJob([[maybe_unused]] const TransformJobState* job) {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(const_cast<TransformJobState*>(job));
#endif
}

TransformJobState::~TransformJobState() {
  if (!waited && group) group->wait();
}

std::exception_ptr TransformJobState::Wait() {
  if (waited) return nullptr;
  if (group) group->wait();
  waited = true;
  AcquireJob(this);
  members.reset();
  body = nullptr;
  return std::exchange(error, nullptr);
}

}  // namespace engine::detail
