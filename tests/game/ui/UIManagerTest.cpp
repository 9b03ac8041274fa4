// Tests of the HUD component: the windows each game state opens (an unknown state closes all and
// is refused), the money and level texts, the progress fill, and the listeners' lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameEvent.h"
#include "game/ui/UIManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ui::UiObject;

// Assembles a HUD from real UI objects under an inactive root and checks what it shows after each
// change. Values reach it in two ways: through listeners on the static event hub and the wallet
// while it is enabled, and by reading the current values at the moment it is enabled. Tests
// therefore either enable first and then publish, or publish first and then enable. Window states
// are set by calling the component directly.
class UIManagerTest : public engine::testing::TestWorld {
 protected:
  UIManagerTest() {
    // The event hub is static, so a level published by an earlier test would otherwise show up in
    // the first texts here.
    GameEvent::ResetForTests();
    wallet = std::make_shared<PlayerData>();
    wallet->SetMoney(1500);
    GameObject& root = UiObject::Create("Hud");
    // Keeps the component's enable hook from running until every reference below is set; the hook
    // already writes the money and level texts.
    root.SetActive(false);
    ui = &root.AddComponent<UIManager>();
    // The first letter of each window's name is what Open prints, so renaming a window changes the
    // expected strings.
    auto child = [&](const char* name) -> GameObject& { return UiObject::Create(name, &root.transform()); };
    lobby = &child("Lobby");
    game = &child("Game");
    complete = &child("Complete");
    top = &child("Top");
    progress = &child("Progress").AddComponent<engine::ui::Image>();
    money = &child("Money").AddComponent<engine::ui::Text>();
    levelGame = &child("LevelGame").AddComponent<engine::ui::Text>();
    levelWin = &child("LevelWin").AddComponent<engine::ui::Text>();
    ui->SetPlayerData(wallet);
    ui->SetWindowLobby(lobby);
    ui->SetWindowGame(game);
    ui->SetWindowComplete(complete);
    ui->SetTopPanel(top);
    ui->SetProgressLevel(progress);
    ui->SetTextCountMoney(money);
    ui->SetTextCurrentLevelGame(levelGame);
    ui->SetTextCurrentLevelWin(levelWin);
  }
  ~UIManagerTest() override {
    // The HUD goes while the hub and the wallet still exist, and the hub is cleared only
    // afterwards.
    world.reset();
    GameEvent::ResetForTests();
  }

  void Enable() { ui->gameObject().SetActive(true); }
  // Which of lobby, game, complete and top panel are open, as letters "LGCT" or "-".
  std::string Open() const {
    std::string open;
    // ActiveSelf reads the window's own flag, so the result does not depend on whether the root is
    // active. Lobby and top panel open, for example, give "L--T".
    for (GameObject* window : {lobby, game, complete, top}) open += window->ActiveSelf() ? window->Name()[0] : '-';
    return open;
  }

  std::shared_ptr<PlayerData> wallet;
  UIManager* ui = nullptr;
  GameObject* lobby = nullptr;
  GameObject* game = nullptr;
  GameObject* complete = nullptr;
  GameObject* top = nullptr;
  engine::ui::Image* progress = nullptr;
  engine::ui::Text* money = nullptr;
  engine::ui::Text* levelGame = nullptr;
  engine::ui::Text* levelWin = nullptr;
};

TEST_F(UIManagerTest, EachStateOpensItsWindowsAndClosesTheOthers) {
  Enable();
  struct Case {
    GameState state;
    const char* open;
  };
  // Each case starts from the windows the previous one left open.
  const Case cases[] = {{GameState::Lobby, "L--T"},        {GameState::Game, "-G-T"},
                        {GameState::BossFait, "-G-T"},     {GameState::LevelComplete, "--C-"},
                        {GameState::LevelFail, "----"},    {GameState::Lobby, "L--T"},
                        {GameState::LevelComplete, "--C-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    ui->UpdateGameState(c.state);
    EXPECT_EQ(Open(), c.open);
  }
}

TEST_F(UIManagerTest, UnknownStateClosesEveryWindowAndNamesTheParameter) {
  Enable();
  // Windows are opened first, so the closing below is a real change from "-G-T" to "----" and not
  // just the state they were in.
  ui->UpdateGameState(GameState::Game);
  try {
    ui->UpdateGameState(static_cast<GameState>(7));
    FAIL() << "an unknown state is refused";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("gameState"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Open(), "----");
}

TEST_F(UIManagerTest, LevelTextsShowTheOneBasedLevel) {
  Enable();
  EXPECT_EQ(levelGame->text(), "Level 1") << "no level published yet: the hub's 0";
  EXPECT_EQ(levelWin->text(), "LVL 1 \n COMPLETE");
  // Levels are counted from 0 in the hub and shown from 1, so 4 reads as "Level 5". The texts
  // change within the call, without a frame step.
  GameEvent::UpdateCurrentLevel(4);
  EXPECT_EQ(levelGame->text(), "Level 5");
  EXPECT_EQ(levelWin->text(), "LVL 5 \n COMPLETE");
}

TEST_F(UIManagerTest, EnablingShowsTheLevelPublishedBefore) {
  // Nothing listens yet, so the text can only come from the level the hub stored: 2, shown as 3.
  GameEvent::UpdateCurrentLevel(2);
  Enable();
  EXPECT_EQ(levelGame->text(), "Level 3");
  EXPECT_EQ(levelWin->text(), "LVL 3 \n COMPLETE");
}

TEST_F(UIManagerTest, MoneyTextIsTheCompactAmountWithADollarSign) {
  Enable();
  EXPECT_EQ(money->text(), "1.5K $") << "the current amount at enable";
  struct Case {
    std::int32_t amount;
    const char* text;
  };
  // Amounts below a thousand are shown whole, while 2500000 / 1000000 gives "2.5M". The zero case
  // makes sure an empty wallet still shows a number.
  for (const Case& c : {Case{999, "999 $"}, Case{0, "0 $"}, Case{2500000, "2.5M $"}}) {
    wallet->SetMoney(c.amount);
    EXPECT_EQ(money->text(), c.text);
  }
}

TEST_F(UIManagerTest, ProgressFillsTheBarClampedToFull) {
  Enable();
  struct Case {
    float progress;
    float fill;
  };
  // The value is a fraction of the level. 1.2 is cut to 1 and -0.5 is raised to 0, so the fill
  // stays between 0 and 1.
  for (const Case& c : {Case{0.25f, 0.25f}, Case{1.2f, 1.0f}, Case{-0.5f, 0.0f}}) {
    GameEvent::UpdateProgressLevel(c.progress);
    EXPECT_FLOAT_EQ(progress->fillAmount(), c.fill) << c.progress;
  }
}

TEST_F(UIManagerTest, DisabledHudFollowsNothingAndCatchesUpWhenEnabledAgain) {
  Enable();
  GameEvent::UpdateProgressLevel(0.2f);
  // From here until the HUD is active again, the three changes must leave the old texts and fill
  // in place.
  ui->gameObject().SetActive(false);
  wallet->SetMoney(42);
  GameEvent::UpdateCurrentLevel(6);
  GameEvent::UpdateProgressLevel(0.5f);
  EXPECT_EQ(money->text(), "1.5K $");
  EXPECT_EQ(levelGame->text(), "Level 1");
  EXPECT_FLOAT_EQ(progress->fillAmount(), 0.2f) << "no listener left behind";
  // Enabling reads the wallet's 42 and the hub's level 6, the values set while the HUD was off.
  ui->gameObject().SetActive(true);
  EXPECT_EQ(money->text(), "42 $");
  EXPECT_EQ(levelGame->text(), "Level 7");
}

}  // namespace
}  // namespace game
