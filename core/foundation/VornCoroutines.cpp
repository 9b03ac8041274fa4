// VornCoroutines: routine start and stop on the runner object. Depends on engine routines.
// Main thread only.
#include "core/foundation/VornCoroutines.h"

namespace vorn {

engine::Coroutine VornCoroutines::MonoStartCoroutine(engine::Routine routine) {
  return StartCoroutine(std::move(routine));
}

void VornCoroutines::Stop(const engine::Coroutine& routine) { StopCoroutine(routine); }

engine::Coroutine VornCoroutines::StartInstruction(engine::YieldInstruction instruction, std::function<void()> action) {
  return StartCoroutine(RunActionAfterInstruction(std::move(instruction), std::move(action)));
}

engine::Routine VornCoroutines::RunActionAfterInstruction(engine::YieldInstruction instruction,
                                                          std::function<void()> action) {
  co_yield std::move(instruction);
  // An empty action throws here; the engine logs it and only this routine ends.
  action();
}

}  // namespace vorn
