// VornDailyRewards: the daily reward track — a framework singleton that keeps which day was
// claimed last and when, saves it, lets the next day be claimed once a later calendar day
// has come, starts the track again after its last day, and tells its views.
// Depends on VornSingleton, VornWallClock, the settings and reward assets, and engine Prefs.
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <ratio>
#include <string_view>
#include <vector>

#include "core/foundation/DateTime.h"
#include "core/foundation/VornSingleton.h"
#include "kits/dailyrewards/VornDailyRewardSo.h"
#include "kits/dailyrewards/VornDailyRewardsSettingsSo.h"
#include "kits/dailyrewards/VornWallClock.h"

namespace vorn {

class VornDailyRewardInvolved;
class VornDailyRewardsInvolved;

class VornDailyRewards : public VornSingleton<VornDailyRewards> {
 public:
  static constexpr std::string_view FullName = "Vorn.Framework.VornDailyRewards";
  // The system name of the kit's log lines.
  static constexpr std::string_view SystemName = "VornDailyRewards";
  // Save-store keys of the claimed day and of the claim time.
  static constexpr std::string_view kRewardDayKey = "vorn.daily_rewards.reward_day";
  static constexpr std::string_view kLastRewardKey = "vorn.daily_rewards.last_reward";

  // A span of time in 100 ns ticks.
  using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

  // The clock every instance reads (the system's, in the machine's zone, until replaced);
  // null puts the system clock back.
  static void SetClock(std::shared_ptr<const VornWallClock> clock);
  [[nodiscard]] static const VornWallClock& Clock();

  // A reward may be claimed now: the local calendar date is later than the last claim's, or
  // nothing was claimed in this cycle.
  [[nodiscard]] bool HasRewards() const;
  // The last day of the track was claimed.
  [[nodiscard]] bool AllRewardsReceived() const { return _lastRewardedDay >= _rewardsCount; }
  // Forgets the claims of this cycle in memory (nothing saved or announced).
  void ResetRewards();
  // Last claim time plus 24 hours minus now (negative once that moment has passed).
  [[nodiscard]] TimeSpan TimeToNextReward() const;
  // Claims `day`: ignored while no reward may be claimed; an error line and no change when
  // it is not the next day of the track; else the day's rewards are given, the claim saved
  // and the views told.
  void GiveReward(int day);

  // Attach and detach a day cell (to every reward of its day) or a track view.
  void Register(VornDailyRewardInvolved& cell);
  void UnRegister(VornDailyRewardInvolved& cell);
  void Register(VornDailyRewardsInvolved& view);
  void UnRegister(VornDailyRewardsInvolved& view);

  // Reads the saved state, starts a new cycle after a completed one (its received flags
  // cleared) and works out which reward may be claimed.
  void LoadRewardsState();
  // Tells every registered track view, in registration order.
  void OnChanged();

  // The number of the last claimed day (0: none in this cycle), the claim time (local), the
  // number of rewards and the rewards in track order.
  [[nodiscard]] int LastRewardedDay() const { return _lastRewardedDay; }
  [[nodiscard]] DateTime LastRewardDateTime() const { return _lastRewardDateTime; }
  [[nodiscard]] int RewardsCount() const { return _rewardsCount; }
  [[nodiscard]] const std::vector<std::shared_ptr<VornDailyRewardSo>>& Rewards() const { return _rewards; }

  // Informational log under SystemName (writes nothing) and its error log.
  static void Log(std::string_view message);
  static void LogError(std::string_view message);

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  [[nodiscard]] static DateTime Now() { return Clock().LocalNow(); }
  // Loads the settings and the saved state once: at creation, or at the first attach or
  // claim when that comes first (objects built in one batch may attach before the
  // singleton's creation hook has run).
  void EnsureLoaded();
  void SaveClaim() const;

  std::shared_ptr<VornDailyRewardsSettingsSo> _settingsSo;
  std::vector<std::shared_ptr<VornDailyRewardSo>> _rewards;
  std::vector<engine::Ref<VornDailyRewardsInvolved>> _involveds;
  DateTime _lastRewardDateTime;
  int _lastRewardedDay = 0;
  int _rewardsCount = 0;
  bool _loaded = false;
};

}  // namespace vorn
