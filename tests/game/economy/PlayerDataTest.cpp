// Tests of the wallet: loading and saving "JV_Money", the change event and its replay,
// spending rules, and saturation at the 32-bit limits instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/economy/PlayerData.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Exercises the wallet directly, without coins or a scene, against a preference store made for the
// test. The fixture's listener is attached before a test touches the wallet, so events holds the
// announced amounts in order; tests clear it when their own setup has announced something. The
// limit cases share one test body and differ only in the starting amount, the change applied and
// the expected result.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class PlayerDataTest : public engine::testing::TestWorld {
 protected:
  PlayerDataTest() : prefs("game-wallet") {
    wallet.OnUpdateMoney += [this](std::int32_t amount) { events.push_back(amount); };
  }

  // Declared before the wallet, so the temporary store is in place first and outlives it.
  engine::testing::TempPrefs prefs;
  PlayerData wallet;
  std::vector<std::int32_t> events;
};

TEST_F(PlayerDataTest, FreshInstallLoadsTwoHundredAndAnnouncesIt) {
  wallet.LoadData();
  EXPECT_EQ(wallet.Money(), 200);
  EXPECT_EQ(events, std::vector<std::int32_t>{200});
}

TEST_F(PlayerDataTest, SavedAmountSurvivesUnderItsKey) {
  wallet.SetMoney(1234);
  wallet.SaveData();
  EXPECT_EQ(engine::Prefs::GetInt("JV_Money", 0), 1234);
  // A second wallet shares no memory with the first, so the amount can come only from the store.
  PlayerData next;
  next.LoadData();
  EXPECT_EQ(next.Money(), 1234);
}

TEST_F(PlayerDataTest, ANegativeSavedAmountLoadsTheStartingMoneyWithOneWarning) {
  engine::Prefs::SetInt("JV_Money", -500);
  // Capturing starts after the bad value is written, so the count covers only what loading logs.
  engine::ScopedLogCapture log;
  wallet.LoadData();
  EXPECT_EQ(wallet.Money(), PlayerData::DefaultMoney);
  ASSERT_EQ(log->Count(engine::LogLevel::Warning), 1);
  EXPECT_NE(log->entries[0].text.find("\"JV_Money\" holds -500"), std::string::npos) << log->entries[0].text;
  EXPECT_NE(log->entries[0].text.find("default 200"), std::string::npos) << log->entries[0].text;
}

TEST_F(PlayerDataTest, SpendingExactlyTheAmountLeavesZeroAndOneMoreDoesNothing) {
  wallet.SetMoney(300);
  events.clear();
  // One more than the balance is refused outright: the amount is not lowered to zero and no event
  // is raised.
  wallet.RemoveMoney(301);
  EXPECT_EQ(wallet.Money(), 300);
  EXPECT_TRUE(events.empty());
  wallet.RemoveMoney(300);
  EXPECT_EQ(wallet.Money(), 0);
  EXPECT_EQ(events, std::vector<std::int32_t>{0});
  // The comparison is inclusive, so an empty wallet can still afford a price of 0.
  EXPECT_TRUE(wallet.HaveMoney(0));
  EXPECT_FALSE(wallet.HaveMoney(1));
}

TEST_F(PlayerDataTest, AddListenerReplaysTheAmountAndThePlainAddDoesNot) {
  wallet.SetMoney(75);
  std::vector<std::int32_t> replayed;
  std::vector<std::int32_t> plain;
  // The callback runs once during registration with the current 75, then again on each change.
  wallet.AddListenerUpdateMoney([&](std::int32_t amount) { replayed.push_back(amount); });
  wallet.OnUpdateMoney += [&](std::int32_t amount) { plain.push_back(amount); };
  EXPECT_EQ(replayed, std::vector<std::int32_t>{75});
  EXPECT_TRUE(plain.empty());
  wallet.AddMoney(25);
  EXPECT_EQ(replayed, (std::vector<std::int32_t>{75, 100}));
  EXPECT_EQ(plain, std::vector<std::int32_t>{100});
  // An empty callback is refused, and the result tells the caller so.
  EXPECT_FALSE(wallet.AddListenerUpdateMoney(nullptr));
}

// Each call adds 1,000,000 to the balance: 200, then 1,000,200, then 2,000,200.
TEST_F(PlayerDataTest, CheatModeTwiceFromTwoHundred) {
  wallet.LoadData();
  wallet.CheatMode();
  wallet.CheatMode();
  EXPECT_EQ(wallet.Money(), 2'000'200);
  EXPECT_EQ(events, (std::vector<std::int32_t>{200, 1'000'200, 2'000'200}));
}

struct SaturationCase {
  const char* name;
  std::int32_t start;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*change)(PlayerData&);
  std::int32_t expected;
};

class PlayerDataSaturation : public PlayerDataTest, public ::testing::WithParamInterface<SaturationCase> {};

TEST_P(PlayerDataSaturation, ClampsAtTheLimitAndAnnouncesTheClampedAmount) {
  wallet.SetMoney(GetParam().start);
  // Drops the announcement of the starting amount, leaving exactly one event to compare.
  events.clear();
  GetParam().change(wallet);
  EXPECT_EQ(wallet.Money(), GetParam().expected);
  EXPECT_EQ(events, std::vector<std::int32_t>{GetParam().expected});
}

// Removing a negative amount adds it: 0 minus kMin is 2,147,483,648, one past kMax, so it clamps.
// On the low side, kMin + 1 - 2 would be one below kMin. AddMaxToMax still expects an event
// although the balance stays the same, and AddUpToMaxExactly reaches the limit without any
// clamping.
INSTANTIATE_TEST_SUITE_P(
    Limits, PlayerDataSaturation,
    ::testing::Values(SaturationCase{"AddPastMax", kMax - 5, [](PlayerData& w) { w.AddMoney(10); }, kMax},
                      SaturationCase{"AddMaxToMax", kMax, [](PlayerData& w) { w.AddMoney(kMax); }, kMax},
                      SaturationCase{"AddBelowMin", kMin + 1, [](PlayerData& w) { w.AddMoney(-2); }, kMin},
                      SaturationCase{"CheatNearMax", kMax - 10, [](PlayerData& w) { w.CheatMode(); }, kMax},
                      SaturationCase{"RemoveMinFromZero", 0, [](PlayerData& w) { w.RemoveMoney(kMin); }, kMax},
                      SaturationCase{"AddUpToMaxExactly", kMax - 10, [](PlayerData& w) { w.AddMoney(10); }, kMax}),
    [](const ::testing::TestParamInfo<SaturationCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
