// VornDailyRewardInvolved: base of a day cell of the daily track — it waits for the rewards
// singleton when enabled, attaches to the rewards of its day, and claims its day. What it
// shows is for subclasses. Depends on VornDailyRewards and engine/core tasks.
// Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "kits/dailyrewards/VornDailyRewardSo.h"

namespace vorn {

class VornDailyRewardInvolved : public engine::Behaviour {
 public:
  // Which day the cell shows (designer data).
  int day = 0;

  // Claims the cell's day through the singleton (creating it when needed).
  void GiveReward();
  // Stores the reward it shows, then OnUpdateUi.
  void Setup(const std::shared_ptr<VornDailyRewardSo>& rewardSo);
  // The reward was given: refresh once the cell has registered.
  virtual void OnReward();
  // Shows the state of the cell's reward (subclasses).
  virtual void OnUpdateUi() {}
  // Forgets what it showed before it is attached (subclasses).
  virtual void Clear() {}

  // The reward it shows (null before it is attached), and its flags.
  [[nodiscard]] const std::shared_ptr<VornDailyRewardSo>& RewardSo() const { return _rewardSo; }
  [[nodiscard]] bool Initialized() const { return _initialized; }
  [[nodiscard]] bool Disabled() const { return disabled; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // When enabled: waits (5 ms at a time) for the singleton while the cell stays enabled,
  // then registers it.
  virtual engine::Task<> EnabledRoutine();

 private:
  engine::Task<> DisabledRoutine();

  bool _initialized = false;
  bool disabled = false;
  std::shared_ptr<VornDailyRewardSo> _rewardSo;
};

}  // namespace vorn
