// Tests of the floating money texts: what each mode shows for a zombie's drop and its coins'
// payments (text, place, count), no double texts after a re-enable, a mode outside the
// enumeration, the text format, the pool's reuse and growth, and a text following the camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/combat/Enemy.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/MoneyObjectUi.h"
#include "game/economy/MoneyUiPool.h"
#include "game/economy/PlayerData.h"
#include "game/economy/WorldMessageManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Mode = WorldMessageManager::TypeMessage;

// Only a name: the fixture's constructor registers the template under it, and the pool and the
// format test then make their texts from it.
const engine::TemplateRef kText("WorldMessageTestText");
// The texts shown: their text and the world point they stand for, in pool order.
using Shown = std::vector<std::pair<std::string, glm::vec3>>;

const glm::vec3 kZombie{2.0f, 0.5f, 7.0f};
// The sum is 3 + 4 + 4 + 5 + 3 = 19, which the one-message cases expect as "+19 $". Values repeat,
// so equal texts are told apart by their place alone.
const std::vector<int> kValues{3, 4, 4, 5, 3};
// Where the zombie's coin i pays in.
glm::vec3 CoinAt(size_t i) { return kZombie + glm::vec3(0.3f * static_cast<float>(i), -0.5f, 0.2f); }

class WorldMessageManagerTest : public engine::testing::TestWorld {
 protected:
  WorldMessageManagerTest() {
    // GameEvent is reached through static calls and outlives a test, so it is reset both here and
    // in the destructor.
    GameEvent::ResetForTests();
    // A text that stays shown until the test hides it, so every text shown can be counted.
    engine::Templates::Register(kText.Name(), []() -> engine::GameObject& {
      engine::GameObject& root = engine::ui::UiObject::Create("Text");
      auto& money = root.AddComponent<MoneyObjectUi>();
      engine::GameObject& label = engine::ui::UiObject::Create("Label", &root.transform());
      money.SetText(&label.AddComponent<engine::ui::Text>());
      return root;
    });
    wallet = std::make_shared<PlayerData>();
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    // From here the view runs down and forward at 45 degrees, which puts kZombie in front of the
    // camera.
    cameraObject.transform().SetPosition({0, 10, -10});
    cameraObject.transform().LookAt(glm::vec3(0, 0, 0));
    camera = &cameraObject.AddComponent<engine::Camera>();
    canvas = &engine::ui::UiObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
  }
  ~WorldMessageManagerTest() override {
    // The world goes first, so the test's objects are already destroyed when GameEvent is reset.
    world.reset();
    GameEvent::ResetForTests();
  }

  // Builds pool and manager on one inactive object and activates it last, because the manager
  // reads its mode when it is enabled. Each call also points `pool` at the new pool, so ShownTexts
  // then reports on the latest manager only.
  WorldMessageManager& MakeManager(Mode mode, int startSize = 2) {
    engine::GameObject& go = engine::ui::UiObject::Create("Messages", &canvas->transform());
    go.SetActive(false);
    pool = &go.AddComponent<MoneyUiPool>();
    pool->SetPrefab(kText);
    pool->SetStartSize(startSize);
    auto& manager = go.AddComponent<WorldMessageManager>();
    manager.SetTypeMessage(mode);
    manager.SetPool(pool);
    go.SetActive(true);
    return manager;
  }
  // A coin worth exactly `value`, standing at `position`, that has jumped.
  MoneyObject& Coin(int value, glm::vec3 position) {
    auto setting = std::make_shared<GameSetting>();
    // The upper end of the range is never drawn: a value of 3 gives the range 3 to 4, and the coin
    // is worth 3.
    setting->ReadFields({{"countDollarZombie", {{"x", value}, {"y", value + 1}}}});
    engine::GameObject& go = engine::GameObject::Create("Coin");
    // Kept inactive until wallet and setting are in place, so the coin does not start without
    // them.
    go.SetActive(false);
    go.transform().SetPosition(position);
    MoneyObject& coin = go.AddComponent<MoneyObject>();
    coin.SetPlayerData(wallet);
    coin.SetGameSetting(setting);
    go.SetActive(true);
    coin.Jump(position);
    return coin;
  }
  // A zombie at kZombie drops five coins (3, 4, 4, 5, 3) around it, then each pays in turn.
  void DropAndPay() {
    engine::GameObject& zombieObject = engine::GameObject::Create("Zombie");
    zombieObject.SetActive(false);
    zombieObject.transform().SetPosition(kZombie);
    Enemy& zombie = zombieObject.AddComponent<Enemy>();
    std::vector<MoneyObject*> coins;
    for (size_t i = 0; i < kValues.size(); ++i) coins.push_back(&Coin(kValues[i], CoinAt(i)));
    // The drop is announced while no coin has paid yet. One-message mode shows its sum at the
    // zombie; more-messages mode shows a text as each coin completes below.
    GameEvent::SpawnMoneyList(zombie, coins);
    for (MoneyObject* coin : coins) coin->SetCurrentState(MoneyObject::MoneyState::Complete);
  }
  // Counts a text as shown while its object is active, even if its label is disabled because the
  // point lies behind the camera. Pool order equals showing order as long as no text is hidden in
  // between.
  [[nodiscard]] Shown ShownTexts() const {
    Shown shown;
    for (const auto& entry : pool->Objects()) {
      if (entry->gameObject().ActiveSelf()) shown.emplace_back(entry->Text()->text(), entry->WorldPosition());
    }
    return shown;
  }

  std::shared_ptr<PlayerData> wallet;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvas = nullptr;
  MoneyUiPool* pool = nullptr;
};

struct ModeCase {
  const char* name;
  Mode mode;
  Shown shown;
};

class WorldMessageModeTest : public WorldMessageManagerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WorldMessageModeTest, DropAndPaymentsShowTheModesTexts) {
  const ModeCase& c = GetParam();
  MakeManager(c.mode);
  DropAndPay();
  EXPECT_EQ(ShownTexts(), c.shown);
  // The pool starts with two texts. One message or none leaves it at two; five payments use both
  // and add three, which makes five.
  EXPECT_EQ(pool->Objects().size(), std::max<size_t>(2, c.shown.size())) << "grown by one per text found busy";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WorldMessageModeTest,
    ::testing::Values(
        ModeCase{"one message per zombie with its coins sum", Mode::OneMessage, {{"+19 $", kZombie}}},
        ModeCase{
            "more messages one per paying coin",
            Mode::MoreMessage,
            {{"+3 $", CoinAt(0)}, {"+4 $", CoinAt(1)}, {"+4 $", CoinAt(2)}, {"+5 $", CoinAt(3)}, {"+3 $", CoinAt(4)}}},
        ModeCase{"off shows nothing", Mode::Off, {}}),
    ::railwarden::testing::NameCasesBy([](const ModeCase& c) { return std::string(c.name); }));

TEST_F(WorldMessageManagerTest, TextStandsOverItsPointsScreenPosition) {
  MakeManager(Mode::OneMessage);
  DropAndPay();
  // One-message mode shows a single text, and the pool hands out its first free one, so the front
  // entry is the text to watch.
  const MoneyObjectUi& text = *pool->Objects().front();
  const glm::vec3 screen = camera->WorldToScreenPoint(kZombie);
  // No frame has run since the drop, so the text has to be placed at the moment it is shown, not
  // on the next update.
  EXPECT_NEAR(text.transform().Position().x, screen.x, 1e-3f);
  EXPECT_NEAR(text.transform().Position().y, screen.y, 1e-3f);
  EXPECT_TRUE(text.Text()->Enabled());

  // The camera moves on; the text follows its point, and hides once the point is behind it or
  // the camera is gone.
  camera->transform().SetPosition({0, 10, 30});
  // The camera keeps its direction, down and forward, but now stands at z = 30 while the zombie is
  // at z = 7, so the point is behind it. The position is still updated; only the label is switched
  // off.
  Step();
  const glm::vec3 moved = camera->WorldToScreenPoint(kZombie);
  EXPECT_NEAR(text.transform().Position().x, moved.x, 1e-3f);
  EXPECT_NEAR(text.transform().Position().y, moved.y, 1e-3f);
  EXPECT_FALSE(text.Text()->Enabled()) << "behind the camera";

  camera->transform().SetPosition({0, 10, -10});
  Step();
  EXPECT_TRUE(text.Text()->Enabled());
  camera->gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(text.Text()->Enabled()) << "no camera, no screen point";
}

TEST_F(WorldMessageManagerTest, ReEnabledManagerShowsEachTextOnce) {
  for (Mode mode : {Mode::OneMessage, Mode::MoreMessage}) {
    SCOPED_TRACE(static_cast<int>(mode));
    WorldMessageManager& manager = MakeManager(mode);
    // Switches the manager off and on in both ways, by component and by object. A subscription
    // left over from either would double the result: two texts instead of one, or ten instead of
    // five.
    manager.SetEnabled(false);
    manager.SetEnabled(true);
    manager.gameObject().SetActive(false);
    manager.gameObject().SetActive(true);
    DropAndPay();
    EXPECT_EQ(ShownTexts().size(), mode == Mode::OneMessage ? 1u : kValues.size());
    // Removed before the next mode's round, so that a single manager hears the next drop.
    world->DestroyImmediate(manager.gameObject());
  }
}

TEST_F(WorldMessageManagerTest, ModeIsReadWhenTheManagerIsEnabled) {
  WorldMessageManager& manager = MakeManager(Mode::Off);
  // Changing the mode on an enabled manager has no effect yet: the first drop shows nothing, and
  // the re-enable below makes the second drop show exactly one text.
  manager.SetTypeMessage(Mode::OneMessage);
  DropAndPay();
  EXPECT_TRUE(ShownTexts().empty());
  manager.SetEnabled(false);
  manager.SetEnabled(true);
  DropAndPay();
  EXPECT_EQ(ShownTexts(), (Shown{{"+19 $", kZombie}}));
}

TEST_F(WorldMessageManagerTest, ModeOutsideTheEnumerationIsAnOutOfRangeErrorAndShowsNothing) {
  engine::ScopedLogCapture log;
  // The error arises while the object is activated and is logged there instead of reaching the
  // test, so the capture has to exist before this call.
  MakeManager(static_cast<Mode>(7));
  ASSERT_EQ(log->Count(engine::LogLevel::Exception), 1);
  EXPECT_EQ(log->entries.back().exceptionType, "std::out_of_range");
  DropAndPay();
  EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(WorldMessageManagerTest, PoolReusesTheFirstHiddenTextAndGrowsWhenAllAreShown) {
  // With the mode off the manager takes no texts, so the test alone decides which are in use.
  MakeManager(Mode::Off, 3);
  ASSERT_EQ(pool->Objects().size(), 3u);
  for (const auto& text : pool->Objects()) EXPECT_FALSE(text->gameObject().ActiveSelf());

  std::vector<MoneyObjectUi*> handed;
  // The three prepared texts go first and the fourth call adds one. Each text is activated as it
  // is handed out, which marks it busy for the next call.
  for (int i = 0; i < 4; ++i) handed.push_back(&pool->GetFreeObject());
  EXPECT_EQ(pool->Objects().size(), 4u);
  for (MoneyObjectUi* text : handed) EXPECT_TRUE(text->gameObject().ActiveSelf());

  // Hidden in reverse order to show that the pool picks by position in its list, not by which text
  // was hidden first.
  handed[2]->gameObject().SetActive(false);
  handed[1]->gameObject().SetActive(false);
  EXPECT_EQ(&pool->GetFreeObject(), handed[1]);
  EXPECT_EQ(&pool->GetFreeObject(), handed[2]);
  EXPECT_EQ(pool->Objects().size(), 4u) << "kept, never shrunk";
}

TEST_F(WorldMessageManagerTest, PoolTemplateWithoutAMoneyTextIsALogicError) {
  engine::Templates::Register("WorldMessageTestBare",
                              []() -> engine::GameObject& { return engine::ui::UiObject::Create("Bare"); });
  engine::GameObject& go = engine::ui::UiObject::Create("Messages");
  go.SetActive(false);
  auto& bare = go.AddComponent<MoneyUiPool>();
  bare.SetPrefab(engine::TemplateRef("WorldMessageTestBare"));
  go.SetActive(true);
  // Called directly, so the exception reaches the test. The template's root carries no
  // MoneyObjectUi for the pool to keep.
  EXPECT_THROW(bare.CreateObject(), std::logic_error);
}

struct TextCase {
  int amount;
  const char* text;
};

class MoneyTextFormatTest : public WorldMessageManagerTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MoneyTextFormatTest, PlusCompactNumberAndDollar) {
  const TextCase& c = GetParam();
  // Checks the static formatter and the label filled through SetCount against the same text, so
  // the two cannot drift apart.
  EXPECT_EQ(MoneyObjectUi::MoneyText(c.amount), c.text);
  MoneyObjectUi& text = engine::InstantiateAs<MoneyObjectUi>(kText);
  text.SetCount(c.amount);
  EXPECT_EQ(text.Text()->text(), c.text);
}

// 999 is still written out in full, 1500 becomes 1.5K, and 1000000 becomes 1M with no decimal
// part.
INSTANTIATE_TEST_SUITE_P(Amounts, MoneyTextFormatTest,
                         ::testing::Values(TextCase{0, "+0 $"}, TextCase{19, "+19 $"}, TextCase{999, "+999 $"},
                                           TextCase{1500, "+1.5K $"}, TextCase{1000000, "+1M $"}),
                         ::railwarden::testing::NameCasesBy([](const TextCase& c) {
                           // Test names within a suite must be unique, and the amounts all differ.
                           return std::to_string(c.amount);
                         }));

}  // namespace
}  // namespace game
