// VornMainThreadDispatcherPlayMode: lets any thread hand work to the main thread. Callers
// put actions or routines into one shared queue; the component drains it once per frame.
// Depends on VornSingleton, VornCompletion and the engine's routines.
// The Enqueue operations may be called from any thread; everything else is main thread only.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string_view>

#include "core/foundation/VornCompletion.h"
#include "core/foundation/VornSingleton.h"
#include "engine/core/Routine.h"

namespace vorn {

class VornMainThreadDispatcherPlayMode : public VornSingleton<VornMainThreadDispatcherPlayMode> {
 public:
  static constexpr std::string_view FullName = "Vorn.Framework.VornMainThreadDispatcherPlayMode";

  // Appends an action (any thread); it runs in a drain on the main thread.
  void Enqueue(std::function<void()> action);
  // Appends an action that starts the routine on this component (any thread).
  void Enqueue(engine::Routine routine);
  // Runs the action on the main thread; the result completes true there, or fails with what
  // the action threw (which then reaches no log). Any thread.
  [[nodiscard]] VornCompletion EnqueueAsync(std::function<void()> action);

  // Queue length as last seen by an enqueue or the drain.
  [[nodiscard]] int ActionsCount() const { return _actionsCount; }
  // Empties the shared queue (tests run many worlds in one process).
  static void ResetQueueForTests();

  // The drain: runs every queued action, and those they enqueue, under the lock.
  void Update() override;

 private:
  static engine::Routine ActionWrapper(std::function<void()> action);

  // One queue for all instances; the lock is re-entrant so actions may enqueue while draining.
  inline static std::deque<std::function<void()>> Actions;
  inline static std::recursive_mutex ActionsLock;
  int _actionsCount = 0;
};

// Static facade over the dispatcher singleton.
class QxMainThreadDispatcher {
 public:
  // Does nothing; the game core creates the dispatcher.
  static void Initialize() {}
  // Enqueue on the dispatcher singleton (created by the game core before any caller runs).
  static void Enqueue(std::function<void()> action);
};

}  // namespace vorn
