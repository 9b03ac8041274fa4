// VornDailyRewardsInvolved: base of a view of the whole daily track — it waits for the
// rewards singleton when enabled, registers to hear of every change, and leaves when
// disabled. Depends on VornDailyRewards and engine/core tasks. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace vorn {

class VornDailyRewardsInvolved : public engine::Behaviour {
 public:
  // Registered and ready (subclasses).
  virtual void OnEnabled() = 0;
  // Being disabled (subclasses), before it leaves the singleton.
  virtual void OnDisabled() = 0;
  // The track changed (a claim).
  virtual void OnDailyRewardsChanged() {}

  [[nodiscard]] bool Initialized() const { return _initialized; }
  [[nodiscard]] bool Disabled() const { return disabled; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task<> EnabledRoutine();
  engine::Task<> DisabledRoutine();

  bool _initialized = false;
  bool disabled = false;
};

}  // namespace vorn
