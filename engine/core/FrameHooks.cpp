// The virtual hook runners for components of any type and the failure report of a hook.
// Depends on Component and Log. Main thread only.
#include "engine/core/FrameHooks.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace detail {
namespace {
template <void (Component::*Hook)(), FrameHookRun Self>
size_t RunAny(std::vector<FrameHookEntry>& list, size_t i, size_t count) {
  for (; i < count; ++i) {
    const FrameHookEntry entry = list[i];
    if (entry.run != Self) break;
    if (!entry.started) continue;
    try {
      (entry.component->*Hook)();
    } catch (...) {
      ReportHookFailure();
    }
  }
  return i;
}
}  // namespace

void ReportHookFailure() { Log::Exception(std::current_exception()); }

size_t RunAnyFixedUpdates(std::vector<FrameHookEntry>& list, size_t i, size_t count) {
  return RunAny<&Component::FixedUpdate, &RunAnyFixedUpdates>(list, i, count);
}
size_t RunAnyUpdates(std::vector<FrameHookEntry>& list, size_t i, size_t count) {
  return RunAny<&Component::Update, &RunAnyUpdates>(list, i, count);
}
size_t RunAnyLateUpdates(std::vector<FrameHookEntry>& list, size_t i, size_t count) {
  return RunAny<&Component::LateUpdate, &RunAnyLateUpdates>(list, i, count);
}
}  // namespace detail

const FrameHookRunners kAnyFrameHookRunners = {&detail::RunAnyFixedUpdates, &detail::RunAnyUpdates,
                                               &detail::RunAnyLateUpdates};

}  // namespace engine
