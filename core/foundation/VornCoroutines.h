// VornCoroutines: the persistent component on which any code can run routines without a
// component of its own. Depends on VornSingleton and the engine's routines. Main thread only.
#pragma once

#include <functional>
#include <string_view>

#include "core/foundation/VornSingleton.h"
#include "engine/core/Routine.h"

namespace vorn {

class VornCoroutines : public VornSingleton<VornCoroutines> {
 public:
  static constexpr std::string_view FullName = "Vorn.Framework.VornCoroutines";

  // Starts the routine on this component; its first step runs before this returns.
  engine::Coroutine MonoStartCoroutine(engine::Routine routine);
  // Stops a routine started here; harmless when it already ended.
  void Stop(const engine::Coroutine& routine);
  // Starts a routine that waits for the instruction, then runs the action once.
  engine::Coroutine StartInstruction(engine::YieldInstruction instruction, std::function<void()> action);

 private:
  static engine::Routine RunActionAfterInstruction(engine::YieldInstruction instruction, std::function<void()> action);
};

}  // namespace vorn
