// JobHandle: waiting on a transform job's shared state.
// Depends on JobState. Main thread only.
#include "engine/jobs/JobHandle.h"

#include "engine/jobs/JobState.h"

namespace engine {

void JobHandle::Complete() {
  if (!_state) return;
  _state->completed = true;
  if (std::exception_ptr error = _state->Wait()) std::rethrow_exception(error);
}

bool JobHandle::IsCompleted() const { return !_state || _state->finished.load(std::memory_order_acquire); }

}  // namespace engine
