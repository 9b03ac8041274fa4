// Seeker: request bookkeeping against the navigation system.
// Depends on NavSystem. Main thread only.
#include "engine/nav/Seeker.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

// Tracks one request per seeker by its id: StartPath stores what Enqueue returns, and cancelling
// or disabling puts it back to 0, which IsDone reads as nothing waiting.
void Seeker::StartPath(const Vec3& start, const Vec3& end, PathCallback callback) {
  if (!callback) throw std::invalid_argument("StartPath needs a callback to deliver the path to");
  if (!IsActiveAndEnabled())
    throw std::logic_error(fmt::format("the seeker of '{}' is disabled or inactive; enable it before requesting a path",
                                       gameObject().Name()));
  // Reached only after both checks pass, so a rejected call leaves an earlier pending request as
  // it was.
  _pendingRequest = World::Current().System<NavSystem>().Enqueue(*this, start, end, std::move(callback));
}

void Seeker::CancelCurrentPathRequest() {
  if (_pendingRequest == 0) return;
  // The id is cleared below even when no navigation system is found.
  if (NavSystem* system = World::Current().FindSystem<NavSystem>()) system->Cancel(_pendingRequest);
  _pendingRequest = 0;
}

void Seeker::OnDisable() { CancelCurrentPathRequest(); }

}  // namespace engine
