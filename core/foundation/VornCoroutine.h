// VornCoroutine: static facade over the routine runner and the routine queue, with four
// wait-then-act operations. Depends on VornCoroutines and VornCoroutineQueue. Main thread only.
#pragma once

#include <functional>

#include "engine/core/Routine.h"

namespace vorn {

class VornCoroutine {
 public:
  // Starts the routine on the runner (created when none exists); empty while quitting.
  static engine::Coroutine Start(engine::Routine routine);
  // Stops the routine that Start returned this handle for.
  static void Stop(const engine::Coroutine& routine);
  // Queues the routine to run after every routine queued before it.
  static void AddCoroutineToQueue(engine::Routine routine);
  // Runs the action once at the end of the frame (never inside the call).
  static engine::Coroutine WaitForEndOfFrame(std::function<void()> action);
  // Runs the action once after the next physics step.
  static engine::Coroutine WaitForFixedUpdate(std::function<void()> action);
  // Runs the action once after the given seconds of game time (never inside the call).
  static engine::Coroutine WaitForSeconds(float seconds, std::function<void()> action);
  // WaitForSeconds with a duration drawn from the engine's random range [min, max].
  static engine::Coroutine WaitForSecondsRandom(float min, float max, std::function<void()> action);

 private:
  static engine::Coroutine StartInstruction(engine::YieldInstruction instruction, std::function<void()> action);
};

}  // namespace vorn
