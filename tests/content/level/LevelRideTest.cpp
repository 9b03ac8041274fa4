// Test of the whole level world in motion: the shipped location, train, turrets, zombies,
// bullets, coins and dollar icons together for twenty simulated seconds of the level scene's ride.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "content/Content.h"
#include "content/level/GameFlowContent.h"
#include "content/level/LevelWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "game/combat/Enemy.h"
#include "game/economy/DollarObject.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/PlayerData.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/flow/JobSystem.h"
#include "game/world/Location.h"
#include "game/world/TrainController.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs the shipped level as a player would meet it: the fixture registers the content and clears
// the static events and pools, and the test starts the game flow, presses start and lets the ride
// run. Handlers on the static game events tally deaths, drops and payments meanwhile, and the
// totals are compared with each other and with the wallet at the end.
class LevelRideTest : public engine::testing::TestWorld {
 protected:
  LevelRideTest() : prefs("level-ride") {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }
  // The world goes first, so whatever its objects still do to the static state while being
  // destroyed is wiped by the resets after it and cannot reach the next test.
  ~LevelRideTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }

  engine::testing::TempPrefs prefs;
};

TEST_F(LevelRideTest, TrainRidesZombiesFallAndTheirCoinsPayIntoTheWallet) {
  engine::ScopedLogCapture log;
  const content::LevelWorld level = content::BuildLevelWorld();
  game::GameManager& manager = content::StartGameFlow(level);
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");

  int deadZombies = 0;
  int drops = 0;
  int coinsPerDropMismatches = 0;
  std::int64_t paid = 0;
  int arrivedIcons = 0;
  game::GameEvent::OnEnemyDead += [&](game::Enemy&) { ++deadZombies; };
  game::GameEvent::OnSpawnMoneyList += [&](game::Enemy&, const std::vector<game::MoneyObject*>& coins) {
    ++drops;
    // Counted here and asserted after the ride, so a drop of four coins, say, adds one mismatch
    // and the ride goes on.
    if (coins.size() != 5) ++coinsPerDropMismatches;
  };
  game::GameEvent::OnDestroyMoney += [&](game::MoneyObject& coin) { paid += coin.Cost(); };
  game::GameEvent::OnDestroyDollar += [&](game::DollarObject&) { ++arrivedIcons; };

  Step();
  // Pressed directly rather than through pointer input; the train must exist as soon as this
  // returns, as no step comes before the check.
  level.hud.startButton->onClick.Invoke();
  ASSERT_NE(manager.CurrentPlayer(), nullptr);
  const std::int32_t moneyAtStart = wallet->Money();
  const float start = manager.CurrentPlayer()->CurrentPosition();
  // 1200 steps at 60 a second make 20 seconds. At 6 units a second that is 120 units, so the
  // bounds below allow a slow start and little excess speed.
  Step(20 * 60);

  game::TrainController* train = manager.CurrentPlayer();
  ASSERT_NE(train, nullptr);
  EXPECT_GT(train->CurrentPosition() - start, 60.0f) << "about 6 units a second, slower at the start";
  EXPECT_LT(train->CurrentPosition() - start, 125.0f);
  // The balanced spawner lets few zombies at a time near a fresh train: three for its two turrets.
  EXPECT_GE(deadZombies, 2) << "the lead car's turrets bring zombies down";
  EXPECT_EQ(drops, deadZombies) << "every zombie reported dead drops its coins";
  EXPECT_EQ(coinsPerDropMismatches, 0);
  EXPECT_GT(paid, 0);
  // An exact match also shows that nothing else changed the wallet: from 200, two finished coins
  // of 10 must give 220.
  EXPECT_EQ(wallet->Money(), moneyAtStart + paid) << "every coin that finished paid its value";
  EXPECT_GT(arrivedIcons, 0) << "dollar icons reach the money counter";
  EXPECT_GT(level.jobSystem->Count(game::JobSystem::Kind::Enemy), 0) << "zombies are walking";
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Exception), 0);
}

}  // namespace
