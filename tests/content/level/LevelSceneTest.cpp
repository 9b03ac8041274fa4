// Test of the level scene as a run loads it: built through the scene registry (so the objects'
// hooks run when the build ends), driven by the game flow, with the lobby's cards in a row and
// its settings button; and the scripted player's way through a lobby and its choice of card.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ostream>
#include <string>

#include "content/Content.h"
#include "content/autoplay/Autoplayer.h"
#include "content/startup/StartupContent.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

engine::Vec2 CentreOf(engine::GameObject& object) {
  const auto corners = object.GetComponent<engine::ui::RectTransform>()->WorldCorners();
  return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

class LevelSceneTest : public engine::testing::TestWorld {
 protected:
  LevelSceneTest() : prefs("level-scene") {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }
  ~LevelSceneTest() override {
    content::SetRunTools({});
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }

  // Loads the level scene as the start-up does and steps until its flow has begun.
  game::GameManager& LoadLevel(const content::RunTools& tools = {}) {
    content::SetRunTools(tools);
    engine::SceneManager::LoadScene(std::string(content::kLevelScene), engine::LoadSceneMode::Single);
    Step(3);
    auto* manager = engine::FindObjectOfType<game::GameManager>();
    if (manager == nullptr) throw std::runtime_error("the level scene has no game manager");
    return *manager;
  }

  engine::testing::TempPrefs prefs;
};

TEST_F(LevelSceneTest, LobbyShowsTheCardsInARowTurretFirstRailCarLast) {
  engine::ScopedLogCapture log;
  game::GameManager& manager = LoadLevel();
  EXPECT_EQ(manager.CurrentState(), game::GameState::Lobby);
  auto* list = engine::FindObjectOfType<game::ListUpgradeUI>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->CardUis().size(), 3u);
  EXPECT_EQ(list->CardUis().front()->Card(), engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyGun"));
  EXPECT_EQ(list->CardUis().back()->Card(), engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyRailCar"));
  float lastRight = -1.0f;
  for (size_t i = 0; i < list->CardUis().size(); ++i) {
    const auto corners = list->CardUis()[i]->gameObject().GetComponent<engine::ui::RectTransform>()->WorldCorners();
    EXPECT_GT(corners[0].x, lastRight) << "card " << i << " stands right of the card before it";
    lastRight = corners[2].x;
  }
  EXPECT_EQ(log->Count(engine::LogLevel::Exception), 0);
}

TEST_F(LevelSceneTest, SettingsButtonOpensTheDefaultUxSettingsWindow) {
  auto settings =
      engine::Resources::Load<vorn::VOrnDefaultUxSettings>(std::string(vorn::VOrnDefaultUxSettings::kResourceName));
  ASSERT_NE(settings, nullptr);
  engine::GameObject& uxRoot = engine::GameObject::Create("UxRoot");
  settings->InitSystem(uxRoot.transform());
  LoadLevel();
  engine::GameObject* window = settings->CurrentWindowSettings();
  ASSERT_NE(window, nullptr) << "the lobby entry builds the windows";
  EXPECT_FALSE(window->ActiveSelf());
  engine::Transform* button =
      engine::FindObjectOfType<game::ListUpgradeUI>()->transform().Parent()->Find("SettingsButton");
  ASSERT_NE(button, nullptr);
  engine::InputSystem::Current().Scripted().Click(CentreOf(button->gameObject()));
  Step(3);
  EXPECT_TRUE(window->ActiveSelf()) << "a click where the button shows opens the settings window";
}

// The scripted player in the first lobby of a fresh install: no tutorial hand yet, so it buys
// the cheapest card (the gun turret) once, then presses start.
TEST_F(LevelSceneTest, AutoplayerBuysTheCheapestCardOnceThenStartsTheRide) {
  game::GameManager& manager = LoadLevel({.autoplay = true});
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  auto gun = engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyGun");
  const int gunLevel = gun->Level();
  const int gunPrice = gun->Cost();
  ASSERT_EQ(wallet->Money(), game::PlayerData::DefaultMoney);
  int frames = 0;
  while (manager.CurrentState() == game::GameState::Lobby && frames < 10 * 60) {
    Step();
    ++frames;
  }
  EXPECT_EQ(manager.CurrentState(), game::GameState::Game) << "after " << frames << " frames";
  EXPECT_EQ(gun->Level(), gunLevel + 1);
  EXPECT_EQ(wallet->Money(), game::PlayerData::DefaultMoney - gunPrice) << "one card of its own choice per lobby";
  auto* player = engine::FindObjectOfType<content::Autoplayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Clicks(), 2) << "the card, then start";
}

// A player whose shipped train is full but for its last hero point, with the gun card at the
// level that train leaves it (its maximum) or, as a save may hold, behind its train (a price
// shown, and nothing to build): the scripted player passes the gun card by and buys the hero
// card, the next the wallet pays for.
struct SkippedGunCase {
  std::string name;
  int gunLevel;
  int clicks;
};
void PrintTo(const SkippedGunCase& c, std::ostream* os) { *os << c.name; }

class AutoplayerCardChoiceTest : public LevelSceneTest, public ::testing::WithParamInterface<SkippedGunCase> {};

TEST_P(AutoplayerCardChoiceTest, GunCardWithNothingToSellIsPassedByForTheHeroCard) {
  // The shipped train with every car bought: twelve points, hero on 0, 3, 5, 7, 9 and 11.
  constexpr int kKinds[] = {0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
  std::string records;
  for (int point = 0; point < 11; ++point)
    records +=
        fmt::format("{}{{\"turretType\":{},\"idPoint\":{},\"Level\":2}}", point == 0 ? "" : ",", kKinds[point], point);
  engine::Prefs::SetString("JV_TurretsData", "{\"data\":[" + records + "]}");
  engine::Prefs::SetInt("JV_LevelTrain", 4);
  engine::Prefs::SetInt("Card_CardBuyRailCar", 5);
  engine::Prefs::SetInt("Card_CardBuyHero", 15);  // five hero turrets at their top, the first a default one
  engine::Prefs::SetInt("Card_CardBuyGun", GetParam().gunLevel);
  engine::Prefs::SetInt("JV_Money", 2000);
  engine::Prefs::SetBool("JV_Tutorial", true);

  game::GameManager& manager = LoadLevel({.autoplay = true});
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  auto hero = engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyHero");
  auto gun = engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyGun");
  const int heroPrice = hero->Cost();
  ASSERT_LE(heroPrice, 2000);
  ASSERT_EQ(gun->HaveMaxLevel(), GetParam().gunLevel == 18);
  int frames = 0;
  while (manager.CurrentState() == game::GameState::Lobby && frames < 10 * 60) {
    Step();
    ++frames;
  }
  EXPECT_EQ(manager.CurrentState(), game::GameState::Game) << "after " << frames << " frames";
  EXPECT_EQ(hero->Level(), 16);
  EXPECT_EQ(gun->Level(), GetParam().gunLevel);
  EXPECT_EQ(wallet->Money(), 2000 - heroPrice);
  EXPECT_NE(engine::Prefs::GetString("JV_TurretsData").find(R"({"turretType":0,"idPoint":11,"Level":0})"),
            std::string::npos)
      << "the hero turret stands on the free point";
  auto* player = engine::FindObjectOfType<content::Autoplayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Clicks(), GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(GunCards, AutoplayerCardChoiceTest,
                         ::testing::Values(SkippedGunCase{"AtItsMaximum", 18, 2},
                                           SkippedGunCase{"BehindItsTrain", 1, 3}),
                         [](const ::testing::TestParamInfo<SkippedGunCase>& info) { return info.param.name; });

}  // namespace
