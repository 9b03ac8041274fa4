// AsyncScheduler: where suspended async tasks wait — frame and game-time delays, predicates,
// hops to the main thread — and the worker pool that tasks can switch to. The world runs it
// at the update timing of each frame. Registration, posting and worker runs are safe from any
// thread; resumption of main-thread waits happens on the main thread only.
#pragma once

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/TaskBinding.h"
#include "engine/core/WorkerPool.h"

namespace engine {

// What a suspended task waits for.
struct AsyncWait {
  std::coroutine_handle<> handle;
  int frames = 0;                   // resume no earlier than this many frames from registration
  double seconds = -1;              // and once this much game time passed (negative: no time condition)
  std::function<bool()> predicate;  // and once this holds (when set)
  // Lifetime binding of the task, read when the wait comes due: when its owner is gone the
  // task resumes cancelled (and the predicate is not asked).
  std::shared_ptr<const detail::TaskBinding> binding;
  bool* cancelled = nullptr;  // set before resuming a cancelled wait

  // Set by Register from the clock of the registering thread's view (see Register).
  int untilFrame = 0;
  double untilTime = -1;
};

struct AsyncSchedulerOptions {
  // Fixed-frame-time runs: the main thread waits for worker hops at the start of each frame
  // and of each update timing, so the frame count, not the machine's speed, decides where a
  // hop comes back and a seeded run repeats exactly. Real-time runs never wait.
  bool waitForWorkerHops = false;
  int workerThreads = WorkerPool::DefaultThreadCount();
};

class AsyncScheduler {
 public:
  explicit AsyncScheduler(AsyncSchedulerOptions options = {});
  ~AsyncScheduler();

  // Adds a wait (any thread). The main thread counts from the current frame and game time;
  // another thread, which must not read the clock while the main thread advances it, counts
  // from the last update timing.
  void Register(AsyncWait wait);
  // Queues an action for the main thread's next update timing (any thread).
  void PostToMainThread(std::function<void()> action);
  // Runs an action on a worker thread (any thread).
  void RunOnWorker(std::function<void()> action);
  // Start of a frame (main thread): with waitForWorkerHops, blocks until no worker action is
  // queued or running, so every hop of the last frame has ended within it.
  void BeginFrame();
  // The update timing: (with waitForWorkerHops, the wait above, so a hop started earlier in
  // the frame is back now however slow the worker,) queued main-thread actions, then every
  // wait that is due.
  void RunUpdateTiming();
  // Shutdown: waits for workers, then resumes every pending wait cancelled so that
  // suspended tasks end and free themselves. Queued actions are dropped.
  void Drain();
  // Pending waits (for tests).
  [[nodiscard]] size_t PendingCount() const;
  // Turns true when Drain starts: worker code that may block for long (a network request) polls
  // it and gives up, since Drain waits for it and nobody will take its result.
  [[nodiscard]] std::shared_ptr<const std::atomic<bool>> StopToken() const { return _stopping; }

 private:
  mutable std::mutex _mutex;
  std::vector<AsyncWait> _waits;
  std::vector<std::function<void()>> _actions;
  // The clock as the last update timing saw it, for registrations from other threads.
  int _seenFrame = 0;
  double _seenTime = 0;
  const bool _waitForWorkerHops;
  std::shared_ptr<std::atomic<bool>> _stopping = std::make_shared<std::atomic<bool>>(false);
  WorkerPool _workers;
};

}  // namespace engine
