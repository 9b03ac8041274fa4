// JobsSystem: the jobs module's world system. It remembers every job scheduled during the
// frame and, at late update and again at frame end, completes any the caller left running and
// logs an error for it, so no job outlives its frame. Depends on WorldSystem, Log.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

namespace detail {
struct TransformJobState;
}

class JobsSystem : public WorldSystem {
 public:
  ~JobsSystem() override;

  // Remembers a scheduled job until it is completed (the scheduler calls this).
  void Track(std::shared_ptr<detail::TransformJobState> job);
  // Jobs scheduled and not yet completed.
  [[nodiscard]] int PendingCount() const;

  void OnLateUpdate() override { CompleteLeftovers("late update"); }
  void OnFrameEnd() override { CompleteLeftovers("frame end"); }

 private:
  void CompleteLeftovers(const char* when);

  std::vector<std::shared_ptr<detail::TransformJobState>> _jobs;
};

}  // namespace engine
