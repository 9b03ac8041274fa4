// AsyncScheduler: where suspended async tasks wait — frame and game-time delays, predicates,
// hops to the main thread — and the worker pool (oneTBB) that tasks can switch to. The
// world runs it at the update timing of each frame. Registration and posting are safe from
// any thread; resumption of main-thread waits happens on the main thread only.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <tbb/task_group.h>

#include "engine/core/Object.h"

namespace engine {

class Component;

// What a suspended task waits for.
struct AsyncWait {
  std::coroutine_handle<> handle;
  int untilFrame = 0;               // resume at the first update timing of a frame >= this
  double untilTime = -1;            // and once game time reached this (negative: no time condition)
  std::function<bool()> predicate;  // and once this holds (when set)
  // Lifetime binding of the task: when the component is gone the task resumes cancelled.
  std::shared_ptr<Ref<Component>> boundTo;
  bool* cancelled = nullptr;  // set before resuming a cancelled wait
};

class AsyncScheduler {
 public:
  AsyncScheduler();
  ~AsyncScheduler();

  // Adds a wait (any thread).
  void Register(AsyncWait wait);
  // Queues an action for the main thread's next update timing (any thread).
  void PostToMainThread(std::function<void()> action);
  // Runs an action on a worker thread.
  void RunOnWorker(std::function<void()> action);
  // The update timing: queued main-thread actions, then every wait that is due.
  void RunUpdateTiming();
  // Shutdown: waits for workers, then resumes every pending wait cancelled so that
  // suspended tasks end and free themselves. Queued actions are dropped.
  void Drain();
  // Pending waits (for tests).
  [[nodiscard]] size_t PendingCount() const;

 private:
  mutable std::mutex _mutex;
  std::vector<AsyncWait> _waits;
  std::vector<std::function<void()>> _actions;
  tbb::task_group _workers;
};

}  // namespace engine
