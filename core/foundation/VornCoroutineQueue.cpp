// VornCoroutineQueue: the endless loop that takes one queued routine at a time.
// Depends on engine routines. Main thread only.
#include "core/foundation/VornCoroutineQueue.h"

namespace vorn {

void VornCoroutineQueue::AddCoroutine(engine::Routine routine) { _coroutineQueue.push_back(std::move(routine)); }

void VornCoroutineQueue::Awake() {
  VornSingleton<VornCoroutineQueue>::Awake();
  StartCoroutine(CoroutineLoop());
}

engine::Routine VornCoroutineQueue::CoroutineLoop() {
  for (;;) {
    if (SApplicationIsQuitting) co_return;
    if (!_coroutineQueue.empty()) {
      engine::Routine next = std::move(_coroutineQueue.front());
      _coroutineQueue.pop_front();
      co_yield std::move(next);
    } else {
      co_yield engine::WaitForEndOfFrame{};
    }
  }
}

}  // namespace vorn
