// VornDailyRewardInvolved: the cell's waits for the singleton and its registration.
// Depends on VornDailyRewards and engine/core tasks. Main thread only.
#include "kits/dailyrewards/VornDailyRewardInvolved.h"

#include "kits/dailyrewards/VornDailyRewards.h"

namespace vorn {

// Ties a day cell to the rewards singleton, which may appear later than the cell. OnEnable and
// OnDisable each set the disabled flag and start a routine that polls for the singleton, then
// registers or unregisters the cell.
void VornDailyRewardInvolved::GiveReward() {
  if (VornDailyRewards* rewards = VornDailyRewards::Instance()) rewards->GiveReward(day);
}

void VornDailyRewardInvolved::Setup(const std::shared_ptr<VornDailyRewardSo>& rewardSo) {
  _rewardSo = rewardSo;
  OnUpdateUi();
}

void VornDailyRewardInvolved::OnReward() {
  if (_initialized) OnUpdateUi();
}

void VornDailyRewardInvolved::OnEnable() {
  disabled = false;
  EnabledRoutine().BindTo(*this).Forget();
}

void VornDailyRewardInvolved::OnDisable() {
  disabled = true;
  DisabledRoutine().BindTo(*this).Forget();
}

engine::Task<> VornDailyRewardInvolved::EnabledRoutine() {
  while (!VornDailyRewards::HasInstance()) {
    co_await engine::Delay(5);
    if (disabled || !IsActiveAndEnabled()) co_return;
  }
  // Needed when the singleton already exists, as the loop's own check is then skipped.
  if (!IsActiveAndEnabled() || disabled) co_return;
  _initialized = true;
  VornDailyRewards::Instance()->Register(*this);
}

engine::Task<> VornDailyRewardInvolved::DisabledRoutine() {
  while (!VornDailyRewards::HasInstance()) {
    co_await engine::Delay(5);
    // The cell was enabled again during the wait, so it must not be unregistered.
    if (!disabled) co_return;
  }
  VornDailyRewards::Instance()->UnRegister(*this);
}

}  // namespace vorn
