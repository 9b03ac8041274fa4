// Tests of the tutorial: the step sequence from the rail-car purchase through the wait for the
// turret's price to the turret purchase, the pointer's visibility and placement on the last and
// the first card, the analytics reports in order (duplicates included), every level start
// returning an unfinished tutorial to its first step, and a saved completion that a disable
// before the first start never overwrites.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/feedback/Feedback.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/flow/Tutorial.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using TutorialStep = Tutorial::StepTutorial;
using Calls = std::vector<std::string>;

// Plays the tutorial through with real cards, a card list, a wallet and a pointer, and reads the
// outcome from the tutorial's state, the pointer, the effect count and the reports recorded by the
// fake analytics. Make builds the scene and activates the tutorial, which reads the saved flag;
// Init then stands for a level start, card upgrades fire the listeners, and Step lets the
// per-frame work run. A saved flag must therefore be written before Make is called.
const engine::TemplateRef kView("TutorialTestView");

class CountingFeedback : public engine::Feedback {
 public:
  // The counter belongs to the fixture and is held by reference, so the tests can read it without
  // reaching into the feedback player.
  explicit CountingFeedback(int& plays) : _plays(plays) {}
  [[nodiscard]] float Duration() const override { return 0.1f; }

 protected:
  void OnPlay() override { ++_plays; }

 private:
  int& _plays;
};

class TutorialTest : public engine::testing::TestWorld {
 protected:
  TutorialTest() : prefs("game-tutorial") {
    engine::Templates::Register(kView.Name(), []() -> engine::GameObject& {
      engine::GameObject& root = engine::ui::UiObject::Create("Card");
      root.AddComponent<CardUI>();
      return root;
    });
    auto service = std::make_unique<engine::FakeAnalytics>();
    // The plain pointer is taken before the move, since Services owns the object afterwards and
    // the tests still need to read its calls.
    analytics = service.get();
    engine::Services::SetAnalytics(std::move(service));
    turretCard = MakeCard("TutorialTurret", 100);
    railCard = MakeCard("TutorialRail", 150);
  }
  // Destroys the world while the fixture's members are still alive. Left to the base class, this
  // would happen after the preferences, cards and wallet were gone, yet a tutorial being disabled
  // saves its flag and removes its listeners from the cards.
  ~TutorialTest() override { world.reset(); }

  static std::shared_ptr<CardUpgrade> MakeCard(const std::string& name, int cost) {
    auto card = std::make_shared<CardUpgrade>();
    card->SetName(name);
    card->ReadFields({{"startCost", cost}, {"multipleCost", 50}, {"maxLevel", 5}});
    // Called after the fields are read, so whatever it prepares is based on this cost and not on
    // the defaults.
    card->OnLoaded();
    return card;
  }

  // The lobby's card list (turret card first, rail-car card last), the pointer, its effect and
  // the tutorial; the tutorial's creation reads the saved flag.
  Tutorial& Make() {
    engine::GameObject& listObject = engine::ui::UiObject::Create("Cards");
    // The list is inactive until its cards and view template are set; once activated it has its
    // card views, which the lines below place.
    listObject.SetActive(false);
    list = &listObject.AddComponent<ListUpgradeUI>();
    list->SetCards({turretCard, MakeCard("TutorialOther", 10), railCard});
    list->SetPrefabCard(kView);
    listObject.SetActive(true);
    // The two cards get different x values, so the pointer's position tells which one it marks:
    // with the offset of 5 in y, (10, 5, 0) is the turret and (50, 5, 0) the rail car.
    list->CardUis().front()->transform().SetPosition({10, 0, 0});
    list->CardUis().back()->transform().SetPosition({50, 0, 0});
    engine::GameObject& touchObject = engine::ui::UiObject::Create("Touch");
    touchObject.SetActive(false);
    // The transform is handed out as its base type; the pointer form of the cast gives null if it
    // is not a RectTransform.
    touch = dynamic_cast<engine::ui::RectTransform*>(&touchObject.transform());
    auto& player = engine::GameObject::Create("Feedback").AddComponent<engine::FeedbackPlayer>();
    player.AddFeedback<CountingFeedback>(plays);
    engine::GameObject& object = engine::GameObject::Create("Tutorial");
    object.SetActive(false);
    auto& tutorial = object.AddComponent<Tutorial>();
    tutorial.SetTouch(touch);
    tutorial.SetListUpgradeUI(list);
    tutorial.SetUpgradeBuyRail(railCard);
    tutorial.SetUpgradeBuyTurret(turretCard);
    tutorial.SetPlayerData(wallet);
    tutorial.SetFeedback(&player);
    tutorial.SetOffset({0, 5, 0});
    object.SetActive(true);
    return tutorial;
  }
  [[nodiscard]] bool TouchShown() const { return touch->gameObject().ActiveSelf(); }
  [[nodiscard]] glm::vec3 TouchAt() const { return touch->Position(); }
  Calls TakeCalls() {
    Calls calls = std::move(analytics->calls);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared explicitly.
    // Each expectation then sees only the reports made since the previous call.
    analytics->calls.clear();
    return calls;
  }

  engine::testing::TempPrefs prefs;
  engine::FakeAnalytics* analytics = nullptr;
  std::shared_ptr<PlayerData> wallet = std::make_shared<PlayerData>();
  std::shared_ptr<CardUpgrade> turretCard;
  std::shared_ptr<CardUpgrade> railCard;
  ListUpgradeUI* list = nullptr;
  engine::ui::RectTransform* touch = nullptr;
  int plays = 0;
};

TEST_F(TutorialTest, FirstRunPointsAtTheRailCarThenWaitsForTheTurretsPriceThenPointsAtTheTurret) {
  Tutorial& tutorial = Make();
  tutorial.Init();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Step1);
  EXPECT_TRUE(TouchShown());
  EXPECT_EQ(plays, 1);
  // The pointer is shown by Init, but its position is checked only after a frame has run.
  Step();
  EXPECT_EQ(TouchAt(), glm::vec3(50, 5, 0)) << "on the last card, the rail car's";
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepStarted(1)"}));

  railCard->Upgrade();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Step2);
  EXPECT_FALSE(TouchShown());
  // Leaving the first step reports no completion, unlike leaving the second or third.
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepStarted(2)"}));
  wallet->SetMoney(99);
  // Several frames pass, so a check repeated every frame has more than one chance to advance
  // wrongly.
  Step(3);
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Step2) << "99 cannot pay the turret's 100";

  // Exactly the price is enough; the comparison must not demand more than 100.
  wallet->SetMoney(100);
  Step();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Step3);
  EXPECT_TRUE(TouchShown());
  EXPECT_EQ(plays, 2);
  Step();
  EXPECT_EQ(TouchAt(), glm::vec3(10, 5, 0)) << "on the first card, the turret's";
  // The completion belongs to the second step being left and comes before the third step's start.
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepCompleted()", "TutorialStepStarted(3)"}));

  turretCard->Upgrade();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Complete);
  EXPECT_FALSE(TouchShown());
  EXPECT_TRUE(tutorial.HaveComplete());
  EXPECT_TRUE(engine::Prefs::GetBool(Tutorial::kSaveKey, false));
  // Once for leaving the third step, once as the completion's own report.
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepCompleted()", "TutorialStepCompleted()"}));
  turretCard->Upgrade();
  railCard->Upgrade();
  EXPECT_EQ(TakeCalls(), Calls{}) << "both listeners removed themselves";
}

TEST_F(TutorialTest, LevelStartWithoutTheRailCarBoughtReturnsToTheFirstStepAndAddsASecondListener) {
  Tutorial& tutorial = Make();
  tutorial.Init();
  // Entering the first step again plays the effect and reports the start a second time, but adds
  // no completion, because the step being left is the first one.
  tutorial.Init();
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepStarted(1)", "TutorialStepStarted(1)"}));
  EXPECT_EQ(plays, 2);
  railCard->Upgrade();
  // The second listener runs too: it leaves the second step and enters it again.
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepStarted(2)", "TutorialStepCompleted()", "TutorialStepStarted(2)"}));
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Step2);
}

TEST_F(TutorialTest, LevelStartFromTheThirdStepReportsItsEndAndATurretListenerLeftOverStillCompletes) {
  // Far more than the turret's 100, so the wait in the second step ends with the first frame after
  // the rail-car purchase.
  wallet->SetMoney(1000);
  Tutorial& tutorial = Make();
  tutorial.Init();
  railCard->Upgrade();
  Step();
  ASSERT_EQ(tutorial.CurrentState(), TutorialStep::Step3);
  TakeCalls();
  tutorial.Init();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Step1);
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepCompleted()", "TutorialStepStarted(1)"}));
  // The listener added in the third step survived the return to the first, so this purchase jumps
  // straight to completion without passing the second and third steps again.
  turretCard->Upgrade();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Complete);
  EXPECT_TRUE(engine::Prefs::GetBool(Tutorial::kSaveKey, false));
}

TEST_F(TutorialTest, CompletedInAnEarlierRunHidesThePointerAndReportsOneCompletionPerLevelStart) {
  engine::Prefs::SetBool(Tutorial::kSaveKey, true);
  Tutorial& tutorial = Make();
  // Make leaves the pointer hidden, so it is shown here on purpose; otherwise finding it hidden
  // after Init would prove nothing.
  touch->gameObject().SetActive(true);
  tutorial.Init();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Complete);
  EXPECT_FALSE(TouchShown());
  EXPECT_EQ(plays, 0);
  tutorial.Init();
  // Two level starts give two reports: starting in the completed state adds one each time and
  // nothing for a step being left.
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialStepCompleted()", "TutorialStepCompleted()"}));
  railCard->Upgrade();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Complete) << "no rail-car listener was added";
}

TEST_F(TutorialTest, DisableBeforeTheFirstLevelStartKeepsASavedCompletion) {
  engine::Prefs::SetBool(Tutorial::kSaveKey, true);
  Tutorial& tutorial = Make();
  tutorial.gameObject().SetActive(false);
  // Disabling also saves, so the flag read at creation has to survive even though no Init has
  // moved the state to Complete. The false default makes a missing key fail the check.
  EXPECT_TRUE(engine::Prefs::GetBool(Tutorial::kSaveKey, false));
}

TEST_F(TutorialTest, DisableRemovesTheListenersAndSavesTheFlag) {
  Tutorial& tutorial = Make();
  tutorial.Init();
  tutorial.gameObject().SetActive(false);
  // The default is true here, so a false result can only come from a value that was really written
  // on disable.
  EXPECT_FALSE(engine::Prefs::GetBool(Tutorial::kSaveKey, true));
  railCard->Upgrade();
  EXPECT_EQ(tutorial.CurrentState(), TutorialStep::Step1);
}

TEST_F(TutorialTest, StepOutsideTheEnumerationIsStoredThenRejected) {
  Tutorial& tutorial = Make();
  EXPECT_THROW(tutorial.SetCurrentState(static_cast<TutorialStep>(9)), std::out_of_range);
  EXPECT_EQ(static_cast<int>(tutorial.CurrentState()), 9);
  // The stored 9 is now the step being left, and that side of the change is checked as well, so
  // even a valid new step is refused.
  EXPECT_THROW(tutorial.SetCurrentState(TutorialStep::Step1), std::out_of_range) << "leaving it is rejected too";
}

}  // namespace
}  // namespace game
