// VornMainThreadDispatcherPlayMode: the shared action queue and its per-frame drain.
// Depends on engine routines. Enqueue from any thread; drain on the main thread.
#include "core/foundation/VornMainThreadDispatcherPlayMode.h"

#include <memory>

namespace vorn {

void VornMainThreadDispatcherPlayMode::Enqueue(std::function<void()> action) {
  std::lock_guard lock(ActionsLock);
  Actions.push_back(std::move(action));
  _actionsCount = static_cast<int>(Actions.size());
}

void VornMainThreadDispatcherPlayMode::Enqueue(engine::Routine routine) {
  auto held = std::make_shared<engine::Routine>(std::move(routine));
  engine::Ref<VornMainThreadDispatcherPlayMode> self(this);
  std::lock_guard lock(ActionsLock);
  Actions.push_back([self, held] {
    if (VornMainThreadDispatcherPlayMode* dispatcher = self.Get()) dispatcher->StartCoroutine(std::move(*held));
  });
}

VornCompletion VornMainThreadDispatcherPlayMode::EnqueueAsync(std::function<void()> action) {
  VornCompletion completion;
  auto wrapped = [completion, action = std::move(action)]() mutable {
    try {
      action();
      completion.SetResult(true);
    } catch (...) {
      completion.SetException(std::current_exception());
    }
  };
  Enqueue(ActionWrapper(std::move(wrapped)));
  return completion;
}

engine::Routine VornMainThreadDispatcherPlayMode::ActionWrapper(std::function<void()> action) {
  action();
  co_yield nullptr;
}

void VornMainThreadDispatcherPlayMode::Update() {
  std::lock_guard lock(ActionsLock);
  while (!Actions.empty()) {
    std::function<void()> action = std::move(Actions.front());
    Actions.pop_front();
    _actionsCount = static_cast<int>(Actions.size());
    if (action) action();
  }
}

void VornMainThreadDispatcherPlayMode::ResetQueueForTests() {
  std::lock_guard lock(ActionsLock);
  Actions.clear();
}

void QxMainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (auto* dispatcher = VornSingleton<VornMainThreadDispatcherPlayMode>::Instance())
    dispatcher->Enqueue(std::move(action));
}

}  // namespace vorn
