// VornCoroutineQueue: runs queued routines strictly one after another, each to its end.
// Depends on VornSingleton and the engine's routines. Main thread only.
#pragma once

#include <deque>
#include <string_view>

#include "core/foundation/VornSingleton.h"
#include "engine/core/Routine.h"

namespace vorn {

class VornCoroutineQueue : public VornSingleton<VornCoroutineQueue> {
 public:
  static constexpr std::string_view FullName = "Vorn.Framework.VornCoroutineQueue";

  // Appends a routine; it starts once every routine before it has ended.
  void AddCoroutine(engine::Routine routine);
  // Routines waiting to start.
  [[nodiscard]] size_t QueuedCount() const { return _coroutineQueue.size(); }

 protected:
  void Awake() override;

 private:
  engine::Routine CoroutineLoop();
  std::deque<engine::Routine> _coroutineQueue;
};

}  // namespace vorn
