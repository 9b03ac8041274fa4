// Tests of the upgrade-card asset: its price rule (saturating, never below zero), the saved
// levels it accepts, the order and values of its
// events on a purchase, level and maximum changes, the replaying listeners, the saved level
// under "Card_" + the asset's name, and the shipped card assets.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "game/economy/CardUpgrade.h"
#include "game/flow/GameAssets.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Serves both as the largest possible level and as the ceiling at which prices are expected to
// stop.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Builds a card in memory, with no asset file behind it. The name goes in first because the saved
// level is stored under it, and OnLoaded runs last so that it sees the name and all three fields.
std::shared_ptr<CardUpgrade> MakeCard(const std::string& name, std::int32_t startCost, std::int32_t multipleCost,
                                      std::int32_t maxLevel) {
  auto card = std::make_shared<CardUpgrade>();
  card->SetName(name);
  card->ReadFields({{"startCost", startCost}, {"multipleCost", multipleCost}, {"maxLevel", maxLevel}});
  card->OnLoaded();
  return card;
}

class CardUpgradeTest : public engine::testing::TestWorld {
 protected:
  CardUpgradeTest() : prefs("game-card") {
    // With these numbers levels 1 to 4 cost 100, 150, 200 and 250, and level 4 is the maximum. The
    // name matches a shipped card, but the prices here are the test's own.
    card = MakeCard("CardBuyGun", 100, 50, 4);
    // Plain += subscriptions do not replay the current value, so the journal stays empty until a
    // test changes the card. The three handlers share one list, which is what makes their relative
    // order visible.
    card->OnUpdateCost += [this](std::int32_t cost) { events.push_back("cost " + std::to_string(cost)); };
    card->OnUpdateLevel += [this](std::int32_t level) { events.push_back("level " + std::to_string(level)); };
    card->OnUpgrade += [this] { events.emplace_back("upgrade"); };
  }

  // The load tests need a store with no entry for this card at the start. Declared before the
  // card, so it is destroyed after it.
  engine::testing::TempPrefs prefs;
  std::shared_ptr<CardUpgrade> card;
  std::vector<std::string> events;
};

// One row of the price table: the two price fields, the level asked for and the price expected.
struct PriceCase {
  std::string name;
  std::int32_t startCost, multipleCost, level, price;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class CardPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(CardPriceTest, PriceFollowsTheRule) {
  const PriceCase& c = GetParam();
  // The maximum of 100 does not limit PriceAt: the table also asks for a level of kMax and still
  // expects a price.
  auto card = MakeCard("Card", c.startCost, c.multipleCost, 100);
  EXPECT_EQ(card->PriceAt(c.level), c.price);
}

// The rule is startCost + (level - 1) * multipleCost, held between 0 and kMax. Level 3 of 100/50
// gives 100 + 2 * 50 = 200. The steep case reaches 4,000,000,000, above the int32 limit of
// 2,147,483,647, so it stops there. Level -60,000,000 gives -2,999,999,950, which 32-bit wrapping
// would turn into the positive price 1,294,967,346; the expected 0 shows that the sum is held and
// not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Prices, CardPriceTest,
    ::testing::Values(PriceCase{"Level1IsTheStartCost", 100, 50, 1, 100},
                      PriceCase{"Level2AddsOneStep", 100, 50, 2, 150}, PriceCase{"Level3AddsTwoSteps", 100, 50, 3, 200},
                      PriceCase{"FlatPriceWithoutStep", 80, 0, 7, 80},
                      PriceCase{"SteepRuleSaturatesInsteadOfWrapping", 2'000'000'000, 1'000'000'000, 3, kMax},
                      PriceCase{"LargestLevelSaturatesInsteadOfWrapping", 100, 50, kMax, kMax},
                      PriceCase{"LevelFarBelowOneCostsNothingRatherThanPaying", 100, 50, -60'000'000, 0},
                      PriceCase{"NegativeStartCostCostsNothing", -100, 10, 2, 0}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return info.param.name; });

TEST_F(CardUpgradeTest, FreshCardStandsAtLevelOneWithItsStartPrice) {
  EXPECT_EQ(card->Level(), 1);
  EXPECT_EQ(card->Cost(), 100);
  EXPECT_FALSE(card->HaveMaxLevel());
}

TEST_F(CardUpgradeTest, UpgradeRaisesLevelAndPriceThenAnnouncesCostLevelAndPurchase) {
  card->Upgrade();
  EXPECT_EQ(card->Level(), 2);
  EXPECT_EQ(card->Cost(), 150);
  // The whole list is compared, so an extra, missing or reordered event fails. Both values are the
  // new ones, and the purchase comes last, when listeners have already heard the price and level.
  EXPECT_EQ(events, (std::vector<std::string>{"cost 150", "level 2", "upgrade"}));
  card->Upgrade();
  EXPECT_EQ(card->Cost(), 200);
}

TEST_F(CardUpgradeTest, LevelSetterPricesTheLevelAndMaximumSetterAnnouncesOnlyTheLevel) {
  card->SetLevel(4);
  EXPECT_EQ(card->Cost(), 250);
  EXPECT_TRUE(card->HaveMaxLevel()) << "level 4 of a card whose maximum is 4";
  // Drops the events of SetLevel so that the next comparison sees the maximum change alone.
  events.clear();
  // Raising the maximum from 4 to 10 turns a finished card back into one that can be bought. The
  // price does not depend on the maximum, so no cost event is expected.
  card->SetMaxLevel(10);
  EXPECT_FALSE(card->HaveMaxLevel());
  EXPECT_EQ(events, std::vector<std::string>{"level 4"});
}

TEST_F(CardUpgradeTest, ReplayingListenersHearTheCurrentValueOnceWhenAdded) {
  std::vector<std::int32_t> costs, levels;
  // Moves the card off its start values before anyone listens, so a replayed 200 and 3 can only be
  // the current state.
  card->SetLevel(3);
  const auto costToken = card->AddListenerUpdateCost([&](std::int32_t c) { costs.push_back(c); });
  card->AddListenerUpdateLevel([&](std::int32_t l) { levels.push_back(l); });
  EXPECT_EQ(costs, std::vector<std::int32_t>{200});
  EXPECT_EQ(levels, std::vector<std::int32_t>{3});
  // Only the cost listener is removed; the level listener stays and shows that the upgrade below
  // did raise its events.
  card->OnUpdateCost.Remove(costToken);
  card->Upgrade();
  EXPECT_EQ(costs, std::vector<std::int32_t>{200}) << "removed by its token";
  EXPECT_EQ(levels, (std::vector<std::int32_t>{3, 4}));
  EXPECT_FALSE(card->AddListenerUpdateCost({})) << "an empty listener is neither added nor called";
}

TEST_F(CardUpgradeTest, LevelIsSavedUnderCardPrefixAndTheAssetName) {
  card->LoadData();
  EXPECT_EQ(card->Level(), 1) << "fresh install";
  card->Upgrade();
  card->SaveData();
  // The fallback of 0 differs from every level a card can hold after loading, so a missing entry
  // cannot pass for a saved one.
  EXPECT_EQ(engine::Prefs::GetInt("Card_CardBuyGun", 0), 2);
  // A second card of the same name stands for the next session: the saved entry is its only link
  // to the first one.
  auto again = MakeCard("CardBuyGun", 100, 50, 4);
  again->LoadData();
  EXPECT_EQ(again->Level(), 2);
  EXPECT_EQ(again->Cost(), 150);
}

TEST_F(CardUpgradeTest, UpgradeAtTheLargestLevelKeepsLevelAndPriceAtTheLimit) {
  // SetLevel does not clamp to the card's maximum of 4. One more level would overflow a signed
  // int32, so the upgrade has to leave the level where it is.
  card->SetLevel(kMax);
  card->Upgrade();
  EXPECT_EQ(card->Level(), kMax);
  EXPECT_EQ(card->Cost(), kMax);
}

// A saved level the card loads: below the start level it was never reached and reads as a fresh
// card with one warning; from there up to the int32 limit it is kept.
struct SavedLevelCase {
  std::string name;
  std::int32_t saved, level, cost;
  bool warned;
};
void PrintTo(const SavedLevelCase& c, std::ostream* os) { *os << c.name; }

class CardSavedLevelTest : public CardUpgradeTest, public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(CardSavedLevelTest, LoadsOnlyLevelsThePlayerCanReach) {
  const SavedLevelCase& c = GetParam();
  // Written straight to the store, past SaveData, because the card itself would not produce most
  // of these values.
  engine::Prefs::SetInt("Card_CardBuyGun", c.saved);
  // Opened just before the load, so warnings raised while the fixture was built are not counted.
  engine::ScopedLogCapture log;
  card->LoadData();
  EXPECT_EQ(card->Level(), c.level);
  EXPECT_EQ(card->Cost(), c.cost);
  if (!c.warned) {
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
    return;
  }
  // Must be an ASSERT: the next check reads entries[0], which needs at least one entry.
  ASSERT_EQ(log->Count(engine::LogLevel::Warning), 1);
  EXPECT_NE(log->entries[0].text.find(fmt::format("\"Card_CardBuyGun\" holds {}", c.saved)), std::string::npos)
      << log->entries[0].text;
}

// A saved -60,000,000 must load as level 1 at 100; priced as it stands it would cost 0. The
// boundary lies between 0 and 1. At the top there is none: kMax is kept although the card's
// maximum is 4, and its price saturates.
INSTANTIATE_TEST_SUITE_P(SavedLevels, CardSavedLevelTest,
                         ::testing::Values(SavedLevelCase{"NegativeReadsAsFresh", -5, 1, 100, true},
                                           SavedLevelCase{"HugeNegativeReadsAsFresh", -60'000'000, 1, 100, true},
                                           SavedLevelCase{"ZeroReadsAsFresh", 0, 1, 100, true},
                                           SavedLevelCase{"StartLevelIsKept", 1, 1, 100, false},
                                           SavedLevelCase{"BoughtLevelIsKept", 3, 3, 200, false},
                                           SavedLevelCase{"LargestLevelIsKeptAndUnaffordable", kMax, kMax, kMax,
                                                          false}),
                         [](const ::testing::TestParamInfo<SavedLevelCase>& info) { return info.param.name; });

// The shipped cards: what a player pays for the first three levels of each, and the designer's
// maximum of the rail-car card (the turret cards' maxima come from the train).
struct ShippedCard {
  std::string asset;
  std::int32_t prices[3];
  std::int32_t maxLevel;
};
void PrintTo(const ShippedCard& c, std::ostream* os) { *os << c.asset; }

class ShippedCardTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<ShippedCard> {};

TEST_P(ShippedCardTest, LoadsWithItsPricesAndPictures) {
  // The card is loaded by path, so the game's asset types have to be registered first.
  RegisterGameAssets();
  const ShippedCard& c = GetParam();
  auto card = engine::Resources::Load<CardUpgrade>("Cards/" + c.asset);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->LevelKey(), "Card_" + c.asset);
  EXPECT_EQ(card->Level(), 1);
  // Levels count from 1 and the array from 0, hence the shift by one.
  for (int level = 1; level <= 3; ++level) EXPECT_EQ(card->PriceAt(level), c.prices[level - 1]) << "level " << level;
  EXPECT_EQ(card->MaxLevel(), c.maxLevel);
  EXPECT_NE(card->ColorCard(), nullptr);
  EXPECT_NE(card->Icon(), nullptr);
}

// Each price row climbs by a fixed step: 100 for the rail car, 60 for the hero, 40 for the gun.
// Changing a shipped asset's price fields means changing its row here.
INSTANTIATE_TEST_SUITE_P(Cards, ShippedCardTest,
                         ::testing::Values(ShippedCard{"CardBuyRailCar", {150, 250, 350}, 5},
                                           ShippedCard{"CardBuyHero", {120, 180, 240}, 1},
                                           ShippedCard{"CardBuyGun", {80, 120, 160}, 1}),
                         [](const ::testing::TestParamInfo<ShippedCard>& info) { return info.param.asset; });

}  // namespace
}  // namespace game
