// VornDailyRewards: the claim rules, the saved state and the views. Depends on engine Prefs
// and Resources, VornLog and the view bases. Main thread only.
#include "kits/dailyrewards/VornDailyRewards.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/foundation/VornStatics.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "kits/dailyrewards/VornDailyRewardInvolved.h"
#include "kits/dailyrewards/VornDailyRewardsInvolved.h"

namespace vorn {
namespace {

// Runs a claim-one-per-calendar-day track on two saved values, the last claimed day and its time.
// EnsureLoaded fills the reward list once, then LoadRewardsState derives from the save which day
// is open; a resume from pause derives it again. GiveReward checks against that state, changes it,
// grants, saves and then notifies the views. Times are held as local wall time and saved as UTC,
// and they come from the one replaceable clock kept in this slot.
std::shared_ptr<const VornWallClock>& ClockSlot() {
  static std::shared_ptr<const VornWallClock> clock;
  static const bool resetRegistered = [] {
    VornStatics::RegisterReset([] { clock = nullptr; });
    return true;
  }();
  (void)resetRegistered;
  return clock;
}

// Whole days since tick 0, so 23:59 and 00:01 the next night differ by 1 though only two minutes
// apart.
int64_t CalendarDay(const DateTime& local) { return local.Ticks() / DateTime::kTicksPerDay; }

using SystemTicks = std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

engine::Prefs::TimePoint ToTimePoint(const DateTime& utc) {
  return engine::Prefs::TimePoint(std::chrono::duration_cast<engine::Prefs::TimePoint::duration>(
      SystemTicks(utc.Ticks() - DateTime::kUnixEpochTicks)));
}

DateTime FromTimePoint(engine::Prefs::TimePoint point) {
  const int64_t ticks = std::chrono::duration_cast<SystemTicks>(point.time_since_epoch()).count();
  // The clamp keeps a damaged or extreme saved time inside the range a DateTime can hold.
  return DateTime(std::clamp<int64_t>(DateTime::kUnixEpochTicks + ticks, 0, DateTime::kMaxTicks), DateTimeKind::Utc);
}

}  // namespace

void VornDailyRewards::SetClock(std::shared_ptr<const VornWallClock> clock) { ClockSlot() = std::move(clock); }

const VornWallClock& VornDailyRewards::Clock() {
  static const VornWallClock system;
  const auto& clock = ClockSlot();
  // The reference points into the shared slot, so use it at once: a later SetClock may destroy the
  // clock behind it.
  return clock ? *clock : system;
}

void VornDailyRewards::Awake() {
  VornSingleton<VornDailyRewards>::Awake();
  EnsureLoaded();
}

void VornDailyRewards::EnsureLoaded() {
  if (_loaded) return;
  // Set before the work, so a load that finds no settings is not tried again. The reward count
  // then stays 0 and GiveReward accepts no day.
  _loaded = true;
  _settingsSo =
      engine::Resources::Load<VornDailyRewardsSettingsSo>(std::string(VornDailyRewardsSettingsSo::kResourceName));
  if (!_settingsSo) {
    LogError("PFGameSettings Not Loaded == null");
  } else {
    for (const auto& ref : _settingsSo->rewards) {
      if (auto reward = ref.Get())
        _rewards.push_back(std::move(reward));
      else
        LogError(fmt::format("no reward asset '{}'; the track goes on without it", ref.Name()));
    }
  }
  LoadRewardsState();
}

void VornDailyRewards::OnApplicationPause(bool paused) {
  // The date may have changed while the app was paused, so the open day is worked out again on
  // resume.
  if (!paused) LoadRewardsState();
}

bool VornDailyRewards::HasRewards() const {
  // The zero test is needed because a fresh track has its claim time set to now, which the date
  // test alone would refuse until tomorrow. A clock set back to an earlier date gives false once a
  // day is claimed.
  return CalendarDay(Now()) > CalendarDay(_lastRewardDateTime) || _lastRewardedDay == 0;
}

void VornDailyRewards::ResetRewards() {
  _lastRewardedDay = 0;
  _lastRewardDateTime = Now();
}

VornDailyRewards::TimeSpan VornDailyRewards::TimeToNextReward() const {
  // Counts from the claim time, not to midnight: after a claim at 20:00 it gives 12 hours at 08:00
  // the next day.
  return TimeSpan(_lastRewardDateTime.Ticks() + DateTime::kTicksPerDay - Now().Ticks());
}

void VornDailyRewards::GiveReward(int day) {
  EnsureLoaded();
  if (!HasRewards()) return;
  // With day 2 claimed on a track of 7, only 3 passes; repeats, skipped days and days past the end
  // are refused.
  if (day != _lastRewardedDay + 1 || day > _rewardsCount) {
    LogError(fmt::format("Reward not available {}!", day));
    return;
  }
  // Day and time change before any reward is given, so a GetReward that calls back here finds
  // today's claim already made.
  _lastRewardedDay = day;
  _lastRewardDateTime = Now();
  // Several rewards may share a day. Those already flagged received are skipped, so a flag saved
  // without its claim does not grant twice.
  for (const auto& reward : _rewards)
    if (reward->day == day && !reward->Received()) reward->GetReward();
  SaveClaim();
  OnChanged();
}

void VornDailyRewards::SaveClaim() const {
  if (!engine::Prefs::HasCurrent()) return;
  engine::Prefs::SetInt(kRewardDayKey, _lastRewardedDay);
  // Saved as UTC so the moment survives a change of time zone; loading turns it back into local
  // time.
  engine::Prefs::SetDateTime(kLastRewardKey, ToTimePoint(Clock().Zone().ToUtc(_lastRewardDateTime)));
}

void VornDailyRewards::Register(VornDailyRewardInvolved& cell) {
  EnsureLoaded();
  // Cleared first, so a cell whose day has no reward does not keep showing an earlier one.
  cell.Clear();
  for (const auto& reward : _rewards) {
    if (reward->day != cell.day) continue;
    reward->Register(cell);
    cell.Setup(reward);
  }
}

void VornDailyRewards::UnRegister(VornDailyRewardInvolved& cell) {
  // Matches by the cell's present day, so that day must not change between Register and
  // UnRegister.
  for (const auto& reward : _rewards)
    if (reward->day == cell.day) reward->UnRegister(cell);
}

void VornDailyRewards::Register(VornDailyRewardsInvolved& view) {
  EnsureLoaded();
  _involveds.emplace_back(&view);
}

void VornDailyRewards::UnRegister(VornDailyRewardsInvolved& view) {
  const engine::Ref<VornDailyRewardsInvolved> ref(&view);
  auto it = std::find(_involveds.begin(), _involveds.end(), ref);
  // Removes one registration only, so a view attached twice stays attached once; handles to
  // destroyed views go as well.
  if (it != _involveds.end()) _involveds.erase(it);
  std::erase_if(_involveds, [](const auto& v) { return !v; });
}

void VornDailyRewards::LoadRewardsState() {
  const DateTime now = Now();
  _lastRewardDateTime = now;
  const bool saved = engine::Prefs::HasCurrent();
  if (saved && engine::Prefs::HasKey(kLastRewardKey))
    _lastRewardDateTime = Clock().Zone().ToLocal(
        FromTimePoint(engine::Prefs::GetDateTime(kLastRewardKey, ToTimePoint(Clock().UtcNow()))));
  // A negative day (a damaged save) would never match a reward: count it as nothing claimed.
  _lastRewardedDay = saved ? std::max(0, engine::Prefs::GetInt(kRewardDayKey, 0)) : 0;
  _rewardsCount = static_cast<int>(_rewards.size());
  // After day 7 of 7 the track stays complete until a later date, then restarts at 0, which opens
  // day 1. The restart is not written under the day key; each load repeats it until the next claim
  // saves day 1.
  if (HasRewards() && _lastRewardedDay >= _rewardsCount) {
    _lastRewardedDay = 0;
    _lastRewardDateTime = now;
    // Each cycle grants its rewards anew, so the flags of the finished one go.
    for (const auto& reward : _rewards) reward->Reset();
  }
  for (const auto& reward : _rewards) reward->SetCanReceive(HasRewards() && reward->day == _lastRewardedDay + 1);
}

void VornDailyRewards::OnChanged() {
  // Iterates over a copy, so a view may register or unregister inside its callback without
  // breaking the loop.
  const auto views = _involveds;
  for (const auto& view : views)
    if (VornDailyRewardsInvolved* v = view.Get()) v->OnDailyRewardsChanged();
}

void VornDailyRewards::Log(std::string_view message) { VornLog::Log(SystemName, message); }

void VornDailyRewards::LogError(std::string_view message) { VornLog::LogError(SystemName, message); }

}  // namespace vorn
