// VornDailyRewardSo: the saved received flag and the cells. Depends on engine/core Prefs and
// VornDailyRewardInvolved. Main thread only.
#include "kits/dailyrewards/VornDailyRewardSo.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Prefs.h"
#include "kits/dailyrewards/VornDailyRewardInvolved.h"

namespace vorn {

std::string VornDailyRewardSo::ReceivedKey(int day) { return fmt::format("vorn.pf.days_reward.day_{}.received", day); }

void VornDailyRewardSo::SetReceived(bool value) {
  if (engine::Prefs::HasCurrent()) engine::Prefs::SetBool(ReceivedKey(day), value);
  _reseived = value;
}

void VornDailyRewardSo::GetReward() {
  SetReceived(true);
  const auto cells = _involveds;
  for (const auto& cell : cells)
    if (VornDailyRewardInvolved* c = cell.Get()) c->OnReward();
}

void VornDailyRewardSo::Register(VornDailyRewardInvolved& cell) { _involveds.emplace_back(&cell); }

void VornDailyRewardSo::UnRegister(VornDailyRewardInvolved& cell) {
  const engine::Ref<VornDailyRewardInvolved> ref(&cell);
  auto it = std::find(_involveds.begin(), _involveds.end(), ref);
  if (it != _involveds.end()) _involveds.erase(it);
  // Cells that went without unregistering leave dead handles behind; drop them too.
  std::erase_if(_involveds, [](const auto& c) { return !c; });
}

void VornDailyRewardSo::OnLoaded() {
  _reseived = engine::Prefs::HasCurrent() && engine::Prefs::GetBool(ReceivedKey(day), false);
}

}  // namespace vorn
