// VornMainThreadDispatcherPlayMode: the shared action queue and its per-frame drain.
// Depends on engine routines. Enqueue and the facade from any thread; drain, wake and
// destroy on the main thread.
#include "core/foundation/VornMainThreadDispatcherPlayMode.h"

#include <memory>

#include "engine/core/World.h"

namespace vorn {

void VornMainThreadDispatcherPlayMode::Awake() {
  VornSingleton<VornMainThreadDispatcherPlayMode>::Awake();
  Register();
}

// Unregisters before the base teardown, so the facade on another thread cannot pick up a
// half-destroyed dispatcher. The comparison with this keeps a duplicate's destruction from
// unregistering the live one.
void VornMainThreadDispatcherPlayMode::OnDestroy() {
  {
    std::lock_guard lock(ActionsLock);
    if (Registered == this) Registered = nullptr;
  }
  VornSingleton<VornMainThreadDispatcherPlayMode>::OnDestroy();
}

VornMainThreadDispatcherPlayMode::~VornMainThreadDispatcherPlayMode() {
  // Also for a dispatcher freed without its destroy hook.
  std::lock_guard lock(ActionsLock);
  if (Registered == this) Registered = nullptr;
}

void VornMainThreadDispatcherPlayMode::Register() {
  std::lock_guard lock(ActionsLock);
  // The first registration wins; a later instance leaves it in place, and repeating the call is
  // harmless.
  if (Registered == nullptr) Registered = this;
}

void VornMainThreadDispatcherPlayMode::Enqueue(std::function<void()> action) {
  std::lock_guard lock(ActionsLock);
  Actions.push_back(std::move(action));
  _actionsCount.store(static_cast<int>(Actions.size()), std::memory_order_relaxed);
}

void VornMainThreadDispatcherPlayMode::Enqueue(engine::Routine routine) {
  // std::function needs a copyable callable, so the routine sits behind a shared_ptr and is moved
  // out when the action runs. The Ref is resolved in the drain, and a dispatcher gone by then
  // drops the routine.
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
  // ActionWrapper returns a Routine, so this picks the routine overload: the drain starts a
  // coroutine that runs the action.
  Enqueue(ActionWrapper(std::move(wrapped)));
  return completion;
}

// The action is taken by value so the coroutine frame owns it; a reference could dangle once the
// caller returns.
engine::Routine VornMainThreadDispatcherPlayMode::ActionWrapper(std::function<void()> action) {
  action();
  co_yield nullptr;
}

void VornMainThreadDispatcherPlayMode::Update() {
  std::lock_guard lock(ActionsLock);
  while (!Actions.empty()) {
    // Moved out and popped before the call, so an action may append to the deque, and one that
    // throws is not run again. Other threads' enqueues wait until the drain releases the lock.
    std::function<void()> action = std::move(Actions.front());
    Actions.pop_front();
    _actionsCount.store(static_cast<int>(Actions.size()), std::memory_order_relaxed);
    if (action) action();
  }
}

void VornMainThreadDispatcherPlayMode::ResetQueueForTests() {
  std::lock_guard lock(ActionsLock);
  Actions.clear();
}

void QxMainThreadDispatcher::Enqueue(std::function<void()> action) {
  using Dispatcher = VornMainThreadDispatcherPlayMode;
  {
    // Held across the append, so the dispatcher cannot be destroyed in between.
    std::lock_guard lock(Dispatcher::ActionsLock);
    if (Dispatcher* live = Dispatcher::Registered) {
      live->Enqueue(std::move(action));
      return;
    }
    if (!engine::World::IsMainThread()) {
      Dispatcher::Actions.push_back(std::move(action));
      return;
    }
  }
  if (Dispatcher* dispatcher = VornSingleton<Dispatcher>::Instance()) {
    // Has no effect if Awake already registered this instance; otherwise later calls from any
    // thread now find it.
    dispatcher->Register();
    dispatcher->Enqueue(std::move(action));
  }
}

}  // namespace vorn
