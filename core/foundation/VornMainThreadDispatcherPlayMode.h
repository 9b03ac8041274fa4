// VornMainThreadDispatcherPlayMode: lets any thread hand work to the main thread. Callers
// put actions or routines into one shared queue; the component drains it once per frame.
// Depends on VornSingleton, VornCompletion and the engine's routines.
// The Enqueue operations and the facade may be called from any thread; everything else is
// main thread only.
#pragma once

#include <atomic>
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

  ~VornMainThreadDispatcherPlayMode() override;

  // Appends an action (any thread); it runs in a drain on the main thread.
  void Enqueue(std::function<void()> action);
  // Appends an action that starts the routine on this component (any thread).
  void Enqueue(engine::Routine routine);
  // Runs the action on the main thread; the result completes true there, or fails with what
  // the action threw (which then reaches no log). Any thread.
  [[nodiscard]] VornCompletion EnqueueAsync(std::function<void()> action);

  // Queue length as last seen by an enqueue or the drain.
  [[nodiscard]] int ActionsCount() const { return _actionsCount.load(std::memory_order_relaxed); }
  // Empties the shared queue (tests run many worlds in one process).
  static void ResetQueueForTests();

  // The drain: runs every queued action, and those they enqueue, under the lock.
  void Update() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class QxMainThreadDispatcher;

  static engine::Routine ActionWrapper(std::function<void()> action);
  // Makes this the dispatcher the facade reaches from any thread (main thread).
  void Register();

  // One queue for all instances; the lock is re-entrant so actions may enqueue while draining.
  inline static std::deque<std::function<void()>> Actions;
  inline static std::recursive_mutex ActionsLock;
  // The live dispatcher as the facade sees it, under ActionsLock: set when one wakes, cleared
  // when it is destroyed, so no other thread ever resolves a handle in the engine's object
  // table, which the main thread grows without a lock.
  inline static VornMainThreadDispatcherPlayMode* Registered = nullptr;
  std::atomic<int> _actionsCount{0};
};

// Static facade over the dispatcher singleton. Any thread.
class QxMainThreadDispatcher {
 public:
  // Does nothing; the game core creates the dispatcher.
  static void Initialize() {}
  // Enqueue on the live dispatcher (created by the game core before any caller runs). With
  // none alive, the main thread asks the singleton for one (which may create it); another
  // thread leaves the action in the shared queue for the first drain.
  static void Enqueue(std::function<void()> action);
};

}  // namespace vorn
