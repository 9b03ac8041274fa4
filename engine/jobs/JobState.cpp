// Waiting on a transform job's task group; the body's exception is handed out once.
// Depends on oneTBB. Main thread only.
#include "engine/jobs/JobState.h"

namespace engine::detail {

TransformJobState::~TransformJobState() {
  if (!waited) group.wait();
}

std::exception_ptr TransformJobState::Wait() {
  if (waited) return nullptr;
  group.wait();
  waited = true;
  // Pairs with each work item's release so their transform writes are visible here.
  (void)itemsDone.load(std::memory_order_acquire);
  return std::exchange(error, nullptr);
}

}  // namespace engine::detail
