// Tests of the daily rewards kit with a set wall clock: the first start, claims across
// midnight, a month's end and a year's end, claims out of order or too early, the saved
// state across a restart, a completed track starting again with its rewards, a missing
// settings asset, and the day cells and track views that wait for the singleton.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "kits/dailyrewards/VornDailyRewardInvolved.h"
#include "kits/dailyrewards/VornDailyRewards.h"
#include "kits/dailyrewards/VornDailyRewardsInvolved.h"
#include "tests/kits/support/KitTestWorld.h"

namespace vorn {
namespace {

// Three hours ahead of UTC, so a local date and its UTC date differ in the late evening.
constexpr int kZoneMinutes = 180;

// A clock that stands still until a test moves it. It stores UTC and takes local times, so the kit
// has to go through the zone to find the calendar date.
class SetClock : public VornWallClock {
 public:
  SetClock() : VornWallClock(TimeZone::Fixed(kZoneMinutes)) {}
  [[nodiscard]] DateTime UtcNow() const override { return _utc; }
  // Sets the local wall time.
  void SetLocal(int year, int month, int day, int hour, int minute) {
    // At three hours ahead, 01:00 on 21 May is stored as 22:00 UTC on 20 May.
    _utc = Zone().ToUtc(DateTime(year, month, day, hour, minute, 0, DateTimeKind::Local));
  }

 private:
  DateTime _utc{2026, 1, 1, 0, 0, 0, DateTimeKind::Utc};
};

// Counts the calls a day cell gets from the rewards singleton. OnReward passes on to the base
// class so that its own handling still runs.
class CountingCell : public VornDailyRewardInvolved {
 public:
  void OnUpdateUi() override { ++updates; }
  void OnReward() override {
    ++rewards;
    VornDailyRewardInvolved::OnReward();
  }
  int updates = 0, rewards = 0;
};

// Counts the calls a track view gets when it is enabled, disabled, or told of a change in the
// track.
class CountingView : public VornDailyRewardsInvolved {
 public:
  void OnEnabled() override { ++enabled; }
  void OnDisabled() override { ++disabled; }
  void OnDailyRewardsChanged() override { ++changes; }
  int enabled = 0, disabled = 0, changes = 0;
};

DateTime Local(int year, int month, int day, int hour, int minute) {
  return DateTime(year, month, day, hour, minute, 0, DateTimeKind::Local);
}

class VornDailyRewardsTest : public testing::KitTestWorld {
 protected:
  // The asset types are registered and the track is written before Restart, so the world the test
  // runs in finds both. The singleton is not created here, which leaves a test free to set the
  // time or the saves first.
  VornDailyRewardsTest() {
    engine::Resources::RegisterType<VornDailyRewardSo>();
    engine::Resources::RegisterType<VornDailyRewardsSettingsSo>();
    WriteTrack({1, 2, 3});
    Restart();
  }

  // The settings asset lists one reward asset per entry, with that day.
  void WriteTrack(const std::vector<int>& days) {
    std::vector<std::string> names;
    for (size_t i = 0; i < days.size(); ++i) {
      // Files are named by position and not by day, so a track such as {1, 1, 2} still gets three
      // separate assets. A rewritten track is picked up by a Restart after it.
      names.push_back(fmt::format("Rewards/Reward{}", i + 1));
      WriteResource(names.back(), {{"type", "VornDailyRewardSo"}, {"day", days[i]}});
    }
    WriteResource("VornDailyRewardsSettings", {{"type", "VornDailyRewardsSettingsSo"}, {"rewards", names}});
  }

  // The next launch: a new world over the same saves, the same clock.
  void Restart() {
    MakeWorld();
    // The clock has to be in place before the first Instance() call of the new world, because
    // loading the state compares dates.
    VornDailyRewards::SetClock(clock);
  }

  // The first call in a world creates the singleton and loads its state, so set the clock before
  // it.
  VornDailyRewards& Rewards() { return *VornDailyRewards::Instance(); }
  // A day cell, enabled once its day is set (as a scene builds it).
  static CountingCell& Cell(int day) {
    engine::GameObject& object = engine::GameObject::Create("Cell");
    // The cell looks for its reward once it is enabled, so the object stays inactive until the day
    // has been set.
    object.SetActive(false);
    auto& cell = object.AddComponent<CountingCell>();
    cell.day = day;
    object.SetActive(true);
    return cell;
  }
  // Lists the flags in track order, so index 0 is the first reward of the settings asset and not a
  // day number.
  std::vector<bool> CanReceive() {
    std::vector<bool> out;
    for (const auto& reward : Rewards().Rewards()) out.push_back(reward->CanReceive());
    return out;
  }
  std::vector<bool> Received() {
    std::vector<bool> out;
    for (const auto& reward : Rewards().Rewards()) out.push_back(reward->Received());
    return out;
  }

  // Shared with each world the test makes, so the time carries over a Restart. Its initializer
  // runs before the constructor body, which already needs it.
  std::shared_ptr<SetClock> clock = std::make_shared<SetClock>();
};

TEST_F(VornDailyRewardsTest, FirstStartOffersDayOne) {
  clock->SetLocal(2026, 6, 10, 12, 0);
  EXPECT_TRUE(Rewards().HasRewards());
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);
  EXPECT_EQ(CanReceive(), (std::vector<bool>{true, false, false}));
  // Loading a fresh state does not write the day; the key appears with a claim.
  EXPECT_FALSE(engine::Prefs::HasKey(VornDailyRewards::kRewardDayKey));
}

struct NextDayCase {
  std::string name;
  DateTime claimed, later;  // local wall times
  bool dayTwoReady;
};

// The fixture is already a gtest Test, so the parameter comes in through WithParamInterface and
// not through a second Test base.
class VornDailyRewardsNextDayTest : public VornDailyRewardsTest, public ::testing::WithParamInterface<NextDayCase> {
 protected:
  void At(const DateTime& local) {
    clock->SetLocal(local.Year(), local.Month(), local.Day(), local.Hour(), local.Minute());
  }
};

TEST_P(VornDailyRewardsNextDayTest, TheNextDayOpensOnALaterCalendarDate) {
  At(GetParam().claimed);
  Rewards().GiveReward(1);
  ASSERT_EQ(Rewards().LastRewardedDay(), 1);
  At(GetParam().later);
  // The flags that CanReceive returns are worked out when the state loads, so the later time needs
  // a new start to show in them.
  Restart();
  EXPECT_EQ(Rewards().HasRewards(), GetParam().dayTwoReady);
  EXPECT_EQ(CanReceive(), (std::vector<bool>{false, GetParam().dayTwoReady, false}));
  // The claim is tried in the refused cases too, where the last day has to stay 1.
  Rewards().GiveReward(2);
  EXPECT_EQ(Rewards().LastRewardedDay(), GetParam().dayTwoReady ? 2 : 1);
}

// The rule is a later local date, not a passed span. From 00:05 to 23:59 is almost 24 hours and
// opens nothing, while the two minutes across midnight open day two. 22:00 and 01:00 local are
// 19:00 and 22:00 UTC on the same UTC date, yet the day opens. 20 May to 5 June guards against
// comparing the day of the month alone, and a clock set back opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Dates, VornDailyRewardsNextDayTest,
    ::testing::Values(NextDayCase{"SameDayLater", Local(2026, 5, 20, 0, 5), Local(2026, 5, 20, 23, 59), false},
                      NextDayCase{"AcrossMidnight", Local(2026, 5, 20, 23, 59), Local(2026, 5, 21, 0, 1), true},
                      NextDayCase{"LocalMidnightNotUtc", Local(2026, 5, 20, 22, 0), Local(2026, 5, 21, 1, 0), true},
                      NextDayCase{"ThirtiethToTheFirst", Local(2026, 1, 30, 12, 0), Local(2026, 2, 1, 9, 0), true},
                      NextDayCase{"ThirtyFirstToTheFirst", Local(2026, 3, 31, 23, 0), Local(2026, 4, 1, 8, 0), true},
                      NextDayCase{"LeapDayToMarch", Local(2028, 2, 29, 18, 0), Local(2028, 3, 1, 7, 0), true},
                      NextDayCase{"YearEnd", Local(2026, 12, 31, 23, 30), Local(2027, 1, 1, 0, 30), true},
                      NextDayCase{"SmallerDayOfALaterMonth", Local(2026, 5, 20, 12, 0), Local(2026, 6, 5, 12, 0), true},
                      NextDayCase{"ClockSetBack", Local(2026, 5, 20, 12, 0), Local(2026, 5, 19, 12, 0), false}),
    [](const ::testing::TestParamInfo<NextDayCase>& info) { return info.param.name; });

// The wait is 24 hours from the claim, apart from the calendar rule that opens the day. Claimed at
// 23:59 on the 20th it ends at 23:59 on the 21st, so at 00:01 there are 23 h 58 min left. A minute
// past the end the value is negative, not zero.
TEST_F(VornDailyRewardsTest, TimeToNextRewardCountsFromTheClaim) {
  clock->SetLocal(2026, 5, 20, 23, 59);
  Rewards().GiveReward(1);
  clock->SetLocal(2026, 5, 21, 0, 1);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::minutes>(Rewards().TimeToNextReward()).count(), 23 * 60 + 58);
  clock->SetLocal(2026, 5, 22, 0, 0);
  EXPECT_LT(Rewards().TimeToNextReward().count(), 0);
}

TEST_F(VornDailyRewardsTest, TheClaimIsSavedAndReadBackAfterARestart) {
  clock->SetLocal(2026, 7, 4, 15, 30);
  Rewards().GiveReward(1);
  const DateTime claimedAt = Rewards().LastRewardDateTime();
  Restart();
  EXPECT_EQ(Rewards().LastRewardedDay(), 1);
  // Comparing ticks shows that the saved time loses no precision on its way through the saves.
  EXPECT_EQ(Rewards().LastRewardDateTime().Ticks(), claimedAt.Ticks());
  EXPECT_EQ(Received(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(engine::Prefs::GetInt(VornDailyRewards::kRewardDayKey), 1);
  EXPECT_TRUE(engine::Prefs::GetBool(VornDailyRewardSo::ReceivedKey(1)));
}

TEST_F(VornDailyRewardsTest, ADayOutOfOrderIsRefusedWithAnErrorLine) {
  engine::ScopedLogCapture log;
  clock->SetLocal(2026, 5, 20, 9, 0);
  Rewards().GiveReward(1);
  // The date moves on first, so that day 3 is refused for its order and not for a second claim on
  // one date, which would leave no error line.
  clock->SetLocal(2026, 5, 21, 9, 0);
  Rewards().GiveReward(3);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[VornDailyRewards] Reward not available 3!"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(Rewards().LastRewardedDay(), 1);
  EXPECT_EQ(Received(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(engine::Prefs::GetInt(VornDailyRewards::kRewardDayKey), 1);
}

// Day 2 is next in order but the date has not changed. That is an ordinary refusal, so the state
// stays at day 1 and nothing is logged as an error.
TEST_F(VornDailyRewardsTest, ASecondClaimOnTheSameDayIsIgnoredSilently) {
  engine::ScopedLogCapture log;
  clock->SetLocal(2026, 5, 20, 9, 0);
  Rewards().GiveReward(1);
  Rewards().GiveReward(2);
  EXPECT_EQ(Rewards().LastRewardedDay(), 1);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(VornDailyRewardsTest, ACompletedTrackStartsAgainAndGrantsItsRewardsAnew) {
  // One claim a day, across a month's end.
  const std::vector<DateTime> days{Local(2026, 8, 30, 10, 0), Local(2026, 8, 31, 10, 0), Local(2026, 9, 1, 10, 0)};
  for (int day = 1; day <= 3; ++day) {
    const DateTime& at = days[static_cast<size_t>(day - 1)];
    clock->SetLocal(at.Year(), at.Month(), at.Day(), at.Hour(), at.Minute());
    // A fresh launch on each date, as a player who comes back daily would have; the claim then
    // continues from the saved day.
    Restart();
    Rewards().GiveReward(day);
    ASSERT_EQ(Rewards().LastRewardedDay(), day);
  }
  EXPECT_TRUE(Rewards().AllRewardsReceived());
  EXPECT_EQ(Received(), (std::vector<bool>{true, true, true}));
  Restart();  // later the same day: the finished cycle stays
  EXPECT_EQ(Rewards().LastRewardedDay(), 3);
  EXPECT_FALSE(Rewards().HasRewards());

  // The first start on a later date than the last claim begins the new cycle: the last day returns
  // to 0 and the received flags are cleared.
  clock->SetLocal(2026, 9, 2, 10, 0);
  Restart();
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);
  EXPECT_EQ(CanReceive(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Received(), (std::vector<bool>{false, false, false}));
  // The default is true, so a false here means the cleared flag was really stored; a missing key
  // would give true.
  EXPECT_FALSE(engine::Prefs::GetBool(VornDailyRewardSo::ReceivedKey(2), true));
  auto& cell = Cell(1);
  // Gives the cell time to attach before the claim, as otherwise it would not be told of it.
  Step(2);
  Rewards().GiveReward(1);
  EXPECT_EQ(cell.rewards, 1);
  EXPECT_EQ(Received(), (std::vector<bool>{true, false, false}));
}

// The bad value is saved before the singleton is first asked for, so it is what the load reads. It
// is taken as 0, which makes day 1 the next claim.
TEST_F(VornDailyRewardsTest, ADamagedNegativeDayCountsAsNothingClaimed) {
  engine::Prefs::SetInt(VornDailyRewards::kRewardDayKey, -4);
  clock->SetLocal(2026, 5, 20, 9, 0);
  EXPECT_EQ(CanReceive(), (std::vector<bool>{true, false, false}));
  Rewards().GiveReward(1);
  EXPECT_EQ(Rewards().LastRewardedDay(), 1);
}

TEST_F(VornDailyRewardsTest, ResumingReloadsTheState) {
  clock->SetLocal(2026, 5, 20, 23, 0);
  Rewards().GiveReward(1);
  clock->SetLocal(2026, 5, 21, 8, 0);
  // Neither the claim nor the new date has touched the flags: day 1 still shows as receivable
  // until the state is loaded again.
  EXPECT_EQ(CanReceive(), (std::vector<bool>{true, false, false}));
  world->SetApplicationPause(true);
  // Coming back from the pause reloads the state in the same singleton, and the new date now opens
  // day 2.
  world->SetApplicationPause(false);
  EXPECT_EQ(CanReceive(), (std::vector<bool>{false, true, false}));
}

TEST_F(VornDailyRewardsTest, AMissingSettingsAssetIsAnEmptyTrackWithOneErrorLine) {
  std::filesystem::remove(root / "assets" / "resources" / "VornDailyRewardsSettings.json");
  Restart();
  // The capture starts after Restart and still sees the error, because the settings are loaded by
  // the first Rewards() call below.
  engine::ScopedLogCapture log;
  clock->SetLocal(2026, 5, 20, 9, 0);
  EXPECT_EQ(Rewards().RewardsCount(), 0);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "[VornDailyRewards] PFGameSettings Not Loaded == null"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  world->SetApplicationPause(true);
  world->SetApplicationPause(false);
  // Resuming reloads the state, but the missing asset is not reported a second time.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(Rewards().LastRewardedDay(), 0);
}

// The track {1, 1, 2} has two rewards for day 1. The cell keeps the later one, index 1, while one
// claim marks both as received and calls the cell's OnReward once for each.
TEST_F(VornDailyRewardsTest, RewardsSharingADayAreAllGivenAndTheCellShowsTheLater) {
  WriteTrack({1, 1, 2});
  Restart();
  clock->SetLocal(2026, 5, 20, 9, 0);
  (void)VornDailyRewards::Instance();
  auto& cell = Cell(1);
  Step(2);
  EXPECT_EQ(cell.RewardSo(), Rewards().Rewards()[1]);
  cell.GiveReward();
  EXPECT_EQ(Received(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(cell.rewards, 2);
}

// The cell does not create the singleton; it goes on waiting over the frames until something else
// does. Then it attaches by itself and updates its UI once. Its day 2 reward is at index 1.
TEST_F(VornDailyRewardsTest, ACellWaitsForTheSingletonAndThenAttaches) {
  auto& cell = Cell(2);
  Step(3);
  EXPECT_FALSE(cell.Initialized());
  clock->SetLocal(2026, 5, 20, 9, 0);
  (void)VornDailyRewards::Instance();
  Step(3);
  EXPECT_TRUE(cell.Initialized());
  EXPECT_EQ(cell.RewardSo(), Rewards().Rewards()[1]);
  EXPECT_EQ(cell.updates, 1);
}

// Inside the batch the day can be set after AddComponent on an active object. No frame runs
// between EndBatch and the check, so the cell has to find its reward by the end of the batch,
// although it was made before the singleton.
TEST_F(VornDailyRewardsTest, ACellBuiltAheadOfTheSingletonInOneBatchStillFindsItsReward) {
  clock->SetLocal(2026, 5, 20, 9, 0);
  world->BeginBatch();
  engine::GameObject& cellObject = engine::GameObject::Create("Cell");
  auto& cell = cellObject.AddComponent<CountingCell>();
  cell.day = 1;
  (void)VornDailyRewards::Instance();
  world->EndBatch();
  EXPECT_EQ(cell.RewardSo(), Rewards().Rewards()[0]);
  Rewards().GiveReward(1);
  EXPECT_EQ(cell.rewards, 1);
}

// Disabling the cell ends its wait for good: the singleton that appears later is not picked up,
// and the claim does not reach the cell.
TEST_F(VornDailyRewardsTest, ACellDisabledBeforeTheSingletonExistsNeverAttaches) {
  auto& cell = Cell(1);
  Step();
  cell.SetEnabled(false);
  (void)VornDailyRewards::Instance();
  Step(3);
  EXPECT_FALSE(cell.Initialized());
  EXPECT_EQ(cell.RewardSo(), nullptr);
  Rewards().GiveReward(1);
  EXPECT_EQ(cell.rewards, 0);
}

TEST_F(VornDailyRewardsTest, TrackViewsHearOfClaimsWhileRegistered) {
  clock->SetLocal(2026, 5, 20, 9, 0);
  (void)VornDailyRewards::Instance();
  auto& view = engine::GameObject::Create("View").AddComponent<CountingView>();
  // The singleton is already there, so the view is registered at once, without a frame in between.
  EXPECT_EQ(view.enabled, 1);
  Rewards().GiveReward(1);
  EXPECT_EQ(view.changes, 1);
  view.SetEnabled(false);
  EXPECT_EQ(view.disabled, 1);
  // A new date keeps the claim from being turned away as a second one on the same day, which would
  // leave the count at 1 for the wrong reason.
  clock->SetLocal(2026, 5, 21, 9, 0);
  Rewards().GiveReward(2);
  EXPECT_EQ(view.changes, 1);
}

}  // namespace
}  // namespace vorn
