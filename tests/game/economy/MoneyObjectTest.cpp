// Tests of a coin's phase machine: the start of its jump, the progress thresholds of each
// phase, the reset before the final phase is announced, the payment at the end, and values
// outside the enumeration.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using State = MoneyObject::MoneyState;

// Drives one coin through its phases by calling its setters directly, with no frames stepped in
// between, and checks what it stores, pays and announces. The fixture gives the coin a setting and
// a wallet of its own. Listeners on the static game events and on that wallet write into one
// shared journal, so a test can compare the order of announcements from both sources.
class MoneyObjectTest : public engine::testing::TestWorld {
 protected:
  MoneyObjectTest() {
    GameEvent::ResetForTests();
    RegisterGameAssets();
    setting = std::make_shared<GameSetting>();
    // The upper end is exclusive: x 3 and y 6 give costs of 3, 4 or 5.
    setting->ReadFields({{"countDollarZombie", {{"x", 3}, {"y", 6}}}});
    wallet = std::make_shared<PlayerData>();
    engine::GameObject& go = engine::GameObject::Create("Coin");
    // The object stays inactive while the coin is wired, so activation finds the test's setting
    // and wallet already in place.
    go.SetActive(false);
    coin = &go.AddComponent<MoneyObject>();
    coin->SetGameSetting(setting);
    coin->SetPlayerData(wallet);
    go.SetActive(true);
    GameEvent::OnSpawnMoney.Add([this](MoneyObject&) { journal.push_back("spawn"); });
    // The progress is read inside the event, so the entry shows what a listener sees at that
    // moment; std::to_string turns 0 into "0.000000".
    GameEvent::OnStartMoneyMovePlayer.Add(
        [this](MoneyObject& c) { journal.push_back("movePlayer@" + std::to_string(c.CurrentProgress())); });
    GameEvent::OnDestroyMoney.Add([this](MoneyObject& c) {
      // The suffix tells whether the coin was already inactive when listeners ran; a plain
      // "destroy" proves that the announcement precedes the deactivation.
      journal.push_back(std::string("destroy") + (c.gameObject().ActiveSelf() ? "" : "(inactive)"));
    });
    wallet->OnUpdateMoney.Add([this](std::int32_t money) { journal.push_back("money " + std::to_string(money)); });
  }
  ~MoneyObjectTest() override {
    // The world goes first, while the members its listeners write to still exist. The reset then
    // drops the lambdas holding this fixture, which the static events would otherwise carry into
    // the next test.
    world.reset();
    GameEvent::ResetForTests();
  }

  std::shared_ptr<GameSetting> setting;
  std::shared_ptr<PlayerData> wallet;
  MoneyObject* coin = nullptr;
  std::vector<std::string> journal;
};

TEST_F(MoneyObjectTest, JumpDrawsAValueRestoresTheScaleAndStartsTheJump) {
  EXPECT_EQ(coin->CurrentState(), State::Spawn);
  coin->transform().SetLocalScale(glm::vec3(0.0f));
  coin->SetCurrentProgress(0.7f);  // Spawn ignores progress
  EXPECT_EQ(coin->CurrentState(), State::Spawn);
  // Starts at a value other than the expected one, so the check also fails if the listener never
  // runs.
  State stateSeenBySpawn = State::Complete;
  GameEvent::OnSpawnMoney.Add([&](MoneyObject& c) { stateSeenBySpawn = c.CurrentState(); });

  coin->Jump({1, 0, 2});

  EXPECT_EQ(journal, std::vector<std::string>{"spawn"});
  EXPECT_EQ(stateSeenBySpawn, State::Spawn) << "announced before the state is stored";
  EXPECT_EQ(coin->CurrentState(), State::Jump);
  EXPECT_EQ(coin->CurrentProgress(), 0.0f);
  EXPECT_EQ(coin->TargetPosition(), glm::vec3(1, 0, 2));
  EXPECT_EQ(coin->transform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(MoneyObjectTest, ValueRangeThreeToSixGivesThreeFourOrFive) {
  std::set<int> seen;
  // Jumping again from Jump is accepted and draws a new cost. With an even draw, 200 tries miss a
  // given value with a chance of (2/3)^200, so the test does not depend on luck.
  for (int i = 0; i < 200; ++i) {
    coin->Jump({0, 0, 0});
    ASSERT_GE(coin->Cost(), 3);
    ASSERT_LE(coin->Cost(), 5);
    seen.insert(coin->Cost());
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

// The name becomes the suffix of the generated test, so it must be unique and hold only characters
// valid in a test name.
struct ProgressCase {
  const char* name;
  State state;
  float progress;
  State expected;
};

class MoneyObjectProgressTest : public MoneyObjectTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(MoneyObjectProgressTest, ProgressEndsThePhaseOnlyAtItsThreshold) {
  const ProgressCase& c = GetParam();
  coin->Jump({0, 0, 0});
  // The phase is forced before the progress is set, because entering MovePlayer puts the progress
  // back to 0 and would erase a value set earlier.
  coin->SetCurrentState(c.state);
  coin->SetCurrentProgress(c.progress);
  EXPECT_EQ(coin->CurrentState(), c.expected);
}

// Thresholds are inclusive and differ by phase: 0.3 already ends WaitIdle, while 0.99 ends neither
// Jump nor MovePlayer. Jump and WaitIdle both lead to MovePlayer.
INSTANTIATE_TEST_SUITE_P(Money, MoneyObjectProgressTest,
                         ::testing::Values(ProgressCase{"JumpAtExactlyOne", State::Jump, 1.0f, State::MovePlayer},
                                           ProgressCase{"JumpAt099", State::Jump, 0.99f, State::Jump},
                                           ProgressCase{"WaitIdleAtTimeLife", State::WaitIdle, 0.3f, State::MovePlayer},
                                           ProgressCase{"WaitIdleBelowTimeLife", State::WaitIdle, 0.29f,
                                                        State::WaitIdle},
                                           ProgressCase{"MovePlayerAt099", State::MovePlayer, 0.99f, State::MovePlayer},
                                           ProgressCase{"MovePlayerAtOne", State::MovePlayer, 1.0f, State::Complete},
                                           ProgressCase{"SpawnIgnoresProgress", State::Spawn, 5.0f, State::Spawn}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoneyObjectTest, EnteringMovePlayerResetsTheProgressBeforeAnnouncingIt) {
  coin->Jump({0, 0, 0});
  journal.clear();
  // Overshoots the threshold of 1; the surplus 0.2 is not carried into the next phase.
  coin->SetCurrentProgress(1.2f);
  EXPECT_EQ(journal, std::vector<std::string>{"movePlayer@0.000000"});
  EXPECT_EQ(coin->CurrentProgress(), 0.0f);
}

TEST_F(MoneyObjectTest, CompletePaysThenAnnouncesThenDeactivates) {
  wallet->SetMoney(100);
  coin->Jump({0, 0, 0});
  const int cost = coin->Cost();
  // This first 1.0 only ends Jump and leaves MovePlayer at progress 0, so a second 1.0 is needed
  // to reach Complete.
  coin->SetCurrentProgress(1.0f);
  journal.clear();
  coin->SetCurrentProgress(1.0f);
  EXPECT_EQ(coin->CurrentState(), State::Complete);
  EXPECT_EQ(wallet->Money(), 100 + cost);
  EXPECT_EQ(journal, (std::vector<std::string>{"money " + std::to_string(100 + cost), "destroy"}));
  EXPECT_FALSE(coin->gameObject().ActiveSelf());
  // Further progress on a finished coin changes nothing.
  coin->SetCurrentProgress(3.0f);
  EXPECT_EQ(wallet->Money(), 100 + cost);
}

TEST_F(MoneyObjectTest, PaymentSaturatesInsteadOfWrapping) {
  // One below the limit, and the lowest cost is 3, so even the cheapest coin would pass the limit
  // by 2.
  wallet->SetMoney(std::numeric_limits<std::int32_t>::max() - 1);
  coin->Jump({0, 0, 0});
  // Payment belongs to entering Complete, so forcing the state pays without passing through
  // MovePlayer.
  coin->SetCurrentState(State::Complete);
  EXPECT_EQ(wallet->Money(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(MoneyObjectTest, ValuesOutsideTheEnumerationAreOutOfRange) {
  EXPECT_THROW(coin->SetCurrentState(static_cast<State>(5)), std::out_of_range);
  // The bad state is stored first, so setting the progress now fails too.
  EXPECT_THROW(coin->SetCurrentProgress(0.5f), std::out_of_range);
  try {
    coin->SetCurrentState(static_cast<State>(-1));
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    // The message has to carry the rejected value itself, with its sign.
    EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
  }
}

TEST_F(MoneyObjectTest, UnsetAssetsAreTheShippedOnes) {
  engine::GameObject& go = engine::GameObject::Create("Shipped");
  // Neither setter is called, so the coin has to find its setting and wallet among the registered
  // assets.
  MoneyObject& shipped = go.AddComponent<MoneyObject>();
  const auto settingShipped = engine::Resources::Load<GameSetting>("GameSetting");
  // The last check holds only if this handle and the coin's wallet are the same object, not two
  // copies.
  const auto walletShipped = engine::Resources::Load<PlayerData>("PlayerData");
  ASSERT_TRUE(settingShipped);
  ASSERT_TRUE(walletShipped);
  // From zero, the balance after payment equals the coin's cost.
  walletShipped->SetMoney(0);
  shipped.Jump({0, 0, 0});
  const IntPair range = settingShipped->CountDollarZombie();
  EXPECT_GE(shipped.Cost(), range.x);
  EXPECT_LT(shipped.Cost(), range.y);
  shipped.SetCurrentState(State::Complete);
  EXPECT_EQ(walletShipped->Money(), shipped.Cost());
}

}  // namespace
}  // namespace game
