// VornCoroutine: forwards to the runner and queue singletons. Depends on engine Random.
// Main thread only.
#include "core/foundation/VornCoroutine.h"

#include "core/foundation/VornCoroutineQueue.h"
#include "core/foundation/VornCoroutines.h"
#include "engine/core/Random.h"

namespace vorn {

// Forwards static calls to two singletons, looked up again on each call: the runner starts and
// stops single routines, the queue takes those that must run one after another. The wait methods
// only build an instruction and hand it with the action to the runner through StartInstruction.
// When Instance returns null, nothing is started or stopped, and the methods that return a handle
// return an empty one.
engine::Coroutine VornCoroutine::Start(engine::Routine routine) {
  VornCoroutines* runner = VornCoroutines::Instance();
  return runner != nullptr ? runner->MonoStartCoroutine(std::move(routine)) : engine::Coroutine();
}

void VornCoroutine::Stop(const engine::Coroutine& routine) {
  if (VornCoroutines* runner = VornCoroutines::Instance()) runner->Stop(routine);
}

// No handle comes back, so a queued routine cannot be stopped through Stop; when there is no
// queue, the routine is dropped unrun.
void VornCoroutine::AddCoroutineToQueue(engine::Routine routine) {
  if (VornCoroutineQueue* queue = VornCoroutineQueue::Instance()) queue->AddCoroutine(std::move(routine));
}

engine::Coroutine VornCoroutine::StartInstruction(engine::YieldInstruction instruction, std::function<void()> action) {
  VornCoroutines* runner = VornCoroutines::Instance();
  return runner != nullptr ? runner->StartInstruction(std::move(instruction), std::move(action)) : engine::Coroutine();
}

engine::Coroutine VornCoroutine::WaitForEndOfFrame(std::function<void()> action) {
  return StartInstruction(engine::WaitForEndOfFrame{}, std::move(action));
}

engine::Coroutine VornCoroutine::WaitForFixedUpdate(std::function<void()> action) {
  return StartInstruction(engine::WaitForFixedUpdate{}, std::move(action));
}

engine::Coroutine VornCoroutine::WaitForSeconds(float seconds, std::function<void()> action) {
  return StartInstruction(engine::WaitForSeconds{seconds}, std::move(action));
}

engine::Coroutine VornCoroutine::WaitForSecondsRandom(float min, float max, std::function<void()> action) {
  // The duration is drawn once, at the call, and stays fixed for this wait.
  return WaitForSeconds(engine::Random::Range(min, max), std::move(action));
}

}  // namespace vorn
