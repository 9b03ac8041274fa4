// Test of the level driven by the game flow: the first lobby with the saved train on the first
// location and the lobby window open, a ride started by the HUD's start button and fought to
// the level-complete window, the progress saved, and the continue button leading to the next
// location's lobby.
#include <gtest/gtest.h>

#include <memory>

#include "content/Content.h"
#include "content/level/GameFlowContent.h"
#include "content/level/LevelWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/combat/EnemyManager.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/world/LocationManager.h"
#include "game/world/TrainController.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

class GameFlowLevelTest : public engine::testing::TestWorld {
 protected:
  GameFlowLevelTest() : prefs("level-flow") {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }
  ~GameFlowLevelTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }

  engine::testing::TempPrefs prefs;
};

TEST_F(GameFlowLevelTest, StartButtonRidesToCompletionAndContinueOpensTheNextLobby) {
  engine::ScopedLogCapture log;
  const content::LevelWorld level = content::BuildLevelWorld();
  game::GameManager& manager = content::StartGameFlow(level);
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");

  EXPECT_EQ(manager.CurrentState(), game::GameState::Lobby);
  ASSERT_NE(manager.CurrentPlayer(), nullptr);
  EXPECT_EQ(manager.CurrentPlayer()->CurrentState(), game::TrainState::Idle);
  EXPECT_TRUE(level.hud.windowLobby->ActiveSelf());
  Step(120);
  // The tutorial starts with the first ride: a purchase in the first lobby would not count.
  engine::Transform* hand = level.hud.windowLobby->transform().Find("TutorialHand");
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->gameObject().ActiveInHierarchy());
  EXPECT_EQ(manager.CurrentState(), game::GameState::Lobby) << "the lobby waits for the start button";

  level.hud.startButton->onClick.Invoke();
  EXPECT_EQ(manager.CurrentState(), game::GameState::Game);
  EXPECT_TRUE(level.hud.windowGame->ActiveSelf());
  int frames = 0;
  while (manager.CurrentState() != game::GameState::LevelComplete && frames < 90 * 60) {
    Step();
    ++frames;
  }
  ASSERT_EQ(manager.CurrentState(), game::GameState::LevelComplete) << "after " << frames << " frames";
  EXPECT_TRUE(level.hud.windowComplete->ActiveSelf());
  EXPECT_EQ(engine::Prefs::GetInt(game::PlayerData::MoneyKey, -1), wallet->Money());
  EXPECT_GT(wallet->Money(), game::PlayerData::DefaultMoney) << "the turrets' kills paid";

  level.hud.continueButton->onClick.Invoke();
  Step();
  EXPECT_EQ(manager.CurrentState(), game::GameState::Lobby);
  EXPECT_EQ(level.locationManager->CurrentLevel(), 1);
  EXPECT_EQ(level.enemyManager->CurrentCountEnemy(), 0) << "no zombie of the last level fills the next ride's cap";
  EXPECT_EQ(engine::Prefs::GetInt(game::LocationManager::kCurrentLevelKey, -1), 1);
  EXPECT_TRUE(level.hud.windowLobby->ActiveSelf());
  // From the second lobby on, the hand points at the rail-car card, the list's last.
  Step(2);
  EXPECT_TRUE(hand->gameObject().ActiveInHierarchy());
  ASSERT_EQ(level.hud.cardList->CardUis().size(), 3u);
  EXPECT_EQ(level.hud.cardList->CardUis().back()->Card(),
            engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyRailCar"));
  EXPECT_NEAR(hand->Position().x, level.hud.cardList->CardUis().back()->transform().Position().x, 0.01f);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log->Count(engine::LogLevel::Exception), 0);
}

}  // namespace
