// Waiting on a transform job's task group; the body's exception is handed out once.
// Depends on oneTBB. Main thread only.
#include "engine/jobs/JobState.h"

namespace engine::detail {

TransformJobState::~TransformJobState() {
  if (!waited && group) group->wait();
}

std::exception_ptr TransformJobState::Wait() {
  if (waited) return nullptr;
  if (group) group->wait();
  waited = true;
  members.reset();
  body = nullptr;
  return std::exchange(error, nullptr);
}

}  // namespace engine::detail
