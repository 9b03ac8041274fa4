// VornDailyRewardsInvolved: the view's waits for the singleton and its registration.
// Depends on VornDailyRewards and engine/core tasks. Main thread only.
#include "kits/dailyrewards/VornDailyRewardsInvolved.h"

#include "kits/dailyrewards/VornDailyRewards.h"

namespace vorn {

void VornDailyRewardsInvolved::OnEnable() {
  disabled = false;
  EnabledRoutine().BindTo(*this).Forget();
}

void VornDailyRewardsInvolved::OnDisable() {
  disabled = true;
  OnDisabled();
  DisabledRoutine().BindTo(*this).Forget();
}

engine::Task<> VornDailyRewardsInvolved::EnabledRoutine() {
  while (!VornDailyRewards::HasInstance()) {
    co_await engine::Delay(5);
    if (disabled || !IsActiveAndEnabled()) co_return;
  }
  if (!IsActiveAndEnabled() || disabled) co_return;
  VornDailyRewards::Instance()->Register(*this);
  _initialized = true;
  OnEnabled();
}

engine::Task<> VornDailyRewardsInvolved::DisabledRoutine() {
  while (!VornDailyRewards::HasInstance()) {
    co_await engine::Delay(5);
    if (!disabled) co_return;
  }
  VornDailyRewards::Instance()->UnRegister(*this);
}

}  // namespace vorn
