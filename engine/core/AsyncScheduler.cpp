// Update-timing resumption of async waits, the main-thread queue and the worker pool.
// Depends on Time, Log, TaskBinding and WorkerPool. Register, PostToMainThread and RunOnWorker
// from any thread; the rest on the main thread.
#include "engine/core/AsyncScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Parks suspended coroutines and queued actions until the main thread's update timing. Register
// and PostToMainThread append under the mutex; RunUpdateTiming takes both lists, runs the actions,
// resumes the waits that are due and puts the others back. It also records the clock that
// registrations from other threads count from. Destruction drains what is left, resuming waits as
// cancelled.
AsyncScheduler::AsyncScheduler(AsyncSchedulerOptions options)
    : _waitForWorkerHops(options.waitForWorkerHops), _workers(options.workerThreads) {}
AsyncScheduler::~AsyncScheduler() { Drain(); }

void AsyncScheduler::Register(AsyncWait wait) {
  const bool main = World::IsMainThread();
  int frame = 0;
  double now = 0;
  if (main) {
    frame = Time::FrameCount();
    now = CurrentTimeState().time;
  }
  std::lock_guard lock(_mutex);
  if (!main) {
    frame = _seenFrame;
    now = _seenTime;
  }
  wait.untilFrame = frame + wait.frames;
  // At game time 10, a wait of 1.5 seconds falls due at 11.5; -1 marks no time condition.
  wait.untilTime = wait.seconds < 0 ? -1 : now + wait.seconds;
  _waits.push_back(std::move(wait));
}

void AsyncScheduler::PostToMainThread(std::function<void()> action) {
  std::lock_guard lock(_mutex);
  _actions.push_back(std::move(action));
}

void AsyncScheduler::RunOnWorker(std::function<void()> action) { _workers.Run(std::move(action)); }

void AsyncScheduler::BeginFrame() {
  if (_waitForWorkerHops) _workers.WaitIdle();
}

size_t AsyncScheduler::PendingCount() const {
  std::lock_guard lock(_mutex);
  return _waits.size();
}

void AsyncScheduler::RunUpdateTiming() {
  if (_waitForWorkerHops) _workers.WaitIdle();
  const int frame = Time::FrameCount();
  const double now = CurrentTimeState().time;
  std::vector<std::function<void()>> actions;
  std::vector<AsyncWait> waits;
  {
    std::lock_guard lock(_mutex);
    // Taking the lists out lets actions and resumed tasks register or post without deadlocking on
    // _mutex; what they add waits for the next timing.
    actions.swap(_actions);
    waits.swap(_waits);
    _seenFrame = frame;
    _seenTime = now;
  }
  for (auto& a : actions) {
    try {
      a();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  std::vector<AsyncWait> keep;
  for (auto& w : waits) {
    const bool gone = w.binding && w.binding->OwnerGone();
    bool due = gone || (frame >= w.untilFrame && (w.untilTime < 0 || now >= w.untilTime));
    // The predicate is asked only once frame and time conditions are met. If it throws, the wait
    // is kept and asked again next timing.
    if (due && !gone && w.predicate) {
      try {
        due = w.predicate();
      } catch (...) {
        Log::Exception(std::current_exception());
        due = false;
      }
    }
    if (!due) {
      keep.push_back(std::move(w));
      continue;
    }
    if (gone && w.cancelled != nullptr) *w.cancelled = true;
    w.handle.resume();
  }
  std::lock_guard lock(_mutex);
  // Waits registered during this pass go behind the kept ones, preserving registration order.
  keep.insert(keep.end(), std::make_move_iterator(_waits.begin()), std::make_move_iterator(_waits.end()));
  _waits.swap(keep);
}

void AsyncScheduler::Drain() {
  _stopping->store(true, std::memory_order_relaxed);
  _workers.WaitIdle();
  // A resumed task may wait again, so each round cancels the new waits; the cap ends the loop even
  // if some task keeps re-registering.
  for (int round = 0; round < 64; ++round) {
    std::vector<AsyncWait> waits;
    {
      std::lock_guard lock(_mutex);
      waits.swap(_waits);
      _actions.clear();
    }
    if (waits.empty()) break;
    for (auto& w : waits) {
      if (w.cancelled != nullptr) *w.cancelled = true;
      w.handle.resume();
    }
    _workers.WaitIdle();
  }
}

}  // namespace engine
