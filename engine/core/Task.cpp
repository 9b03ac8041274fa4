// Bridges from the header-only task machinery to the current world.
#include "engine/core/Task.h"

#include "engine/core/World.h"

namespace engine::detail {

AsyncScheduler& CurrentScheduler() { return World::Current().Async(); }
bool OnMainThread() { return World::IsMainThread(); }

void ReportUnobserved(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceledError&) {
    // Cancellation is how bound tasks end; it is not a failure.
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

}  // namespace engine::detail
