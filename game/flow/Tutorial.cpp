// Tutorial: the steps, their entry actions and reports, and the pointer's placement. Depends on
// CardUpgrade, ListUpgradeUI, CardUI, PlayerData, engine/ui, engine/feedback, engine/core Prefs
// and engine/services. Main thread only.
#include "game/flow/Tutorial.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"

namespace game {

namespace {
// Leads the player through two purchases as a small state machine. Init enters Step1 or Complete
// from the saved flag; buying the rail card leads to Step2, Update goes on to Step3 once the
// wallet covers the turret card's cost, and buying that card leads to Complete. Step changes go
// through SetCurrentState, which runs the entry action and, in Step1 and Step3, adds the card
// subscription that the matching listener later removes. Missing scene objects are skipped, but a
// step outside the enumeration throws.
[[noreturn]] void NotAStep(Tutorial::StepTutorial step) {
  throw std::out_of_range(fmt::format("{} is not a tutorial step", static_cast<int>(step)));
}
}  // namespace

void Tutorial::SetTouch(engine::ui::RectTransform* touch) { _touch = engine::Ref<engine::ui::RectTransform>(touch); }
void Tutorial::SetListUpgradeUI(ListUpgradeUI* list) { _listUpgradeUI = engine::Ref<ListUpgradeUI>(list); }
void Tutorial::SetFeedback(engine::FeedbackPlayer* feedback) {
  _feedback = engine::Ref<engine::FeedbackPlayer>(feedback);
}

void Tutorial::Awake() { _haveComplete = engine::Prefs::GetBool(kSaveKey, false); }

void Tutorial::Init() {
  _haveComplete = engine::Prefs::GetBool(kSaveKey, false);
  // Only completion is saved, not the step reached, so an unfinished tutorial starts over at Step1
  // with its pointer and subscription.
  SetCurrentState(_haveComplete ? StepTutorial::Complete : StepTutorial::Step1);
}

void Tutorial::SetCurrentState(StepTutorial value) {
  auto& analytics = engine::Services::Analytics();
  switch (_currentState) {
    case StepTutorial::Step2:
    case StepTutorial::Step3:
      analytics.TutorialStepCompleted();
      break;
    // The state is Step1 by default, so the first Init leaves Step1 without any step having been
    // started; nothing is reported for it.
    case StepTutorial::Step1:
    case StepTutorial::Complete:
      break;
    default:
      NotAStep(_currentState);
  }
  _currentState = value;
  switch (_currentState) {
    case StepTutorial::Step1:
      ShowTouch(true);
      PlayFeedback();
      analytics.TutorialStepStarted(1);
      if (_upgradeBuyRail) _upgradeBuyRail->OnUpgrade.Add(*this, &Tutorial::UpgradeBuyRailOnOnUpgrade);
      return;
    case StepTutorial::Step2:
      analytics.TutorialStepStarted(2);
      ShowTouch(false);
      return;
    case StepTutorial::Step3:
      analytics.TutorialStepStarted(3);
      ShowTouch(true);
      PlayFeedback();
      if (_upgradeBuyTurret) _upgradeBuyTurret->OnUpgrade.Add(*this, &Tutorial::UpgradeBuyTurretOnOnUpgrade);
      return;
    case StepTutorial::Complete:
      analytics.TutorialStepCompleted();
      ShowTouch(false);
      _haveComplete = true;
      // Saved at once, so completion does not depend on OnDisable running later.
      engine::Prefs::SetBool(kSaveKey, true);
      return;
  }
  // The four named steps have returned by now, so only a value outside the enumeration gets here.
  NotAStep(_currentState);
}

void Tutorial::UpgradeBuyRailOnOnUpgrade() {
  // Unsubscribing comes first: a listener left behind would send the tutorial back to Step2 at a
  // later rail purchase.
  if (_upgradeBuyRail) _upgradeBuyRail->OnUpgrade.Remove(*this, &Tutorial::UpgradeBuyRailOnOnUpgrade);
  SetCurrentState(StepTutorial::Step2);
}

void Tutorial::UpgradeBuyTurretOnOnUpgrade() {
  if (_upgradeBuyTurret) _upgradeBuyTurret->OnUpgrade.Remove(*this, &Tutorial::UpgradeBuyTurretOnOnUpgrade);
  SetCurrentState(StepTutorial::Complete);
}

engine::Routine Tutorial::WaitTutorial() { co_yield engine::WaitForSeconds{2.0f}; }

void Tutorial::Update() {
  switch (_currentState) {
    case StepTutorial::Step1:
      PlaceTouchAt(true);
      return;
    case StepTutorial::Step2:
      // The wallet is polled each frame; without a wallet or a turret card the tutorial stays in
      // Step2.
      if (_playerData && _upgradeBuyTurret && _playerData->HaveMoney(_upgradeBuyTurret->Cost()))
        SetCurrentState(StepTutorial::Step3);
      return;
    case StepTutorial::Step3:
      PlaceTouchAt(false);
      return;
    case StepTutorial::Complete:
      return;
  }
  NotAStep(_currentState);
}

void Tutorial::OnDisable() {
  if (_upgradeBuyTurret) _upgradeBuyTurret->OnUpgrade.Remove(*this, &Tutorial::UpgradeBuyTurretOnOnUpgrade);
  if (_upgradeBuyRail) _upgradeBuyRail->OnUpgrade.Remove(*this, &Tutorial::UpgradeBuyRailOnOnUpgrade);
  engine::Prefs::SetBool(kSaveKey, _haveComplete);
}

void Tutorial::ShowTouch(bool shown) const {
  if (engine::ui::RectTransform* touch = _touch.Get()) touch->gameObject().SetActive(shown);
}

void Tutorial::PlayFeedback() const {
  if (engine::FeedbackPlayer* feedback = _feedback.Get()) feedback->PlayFeedbacks();
}

// Runs every frame of Step1 and Step3, so the pointer keeps up with a card that moves. A card at
// (100, 40, 0) with an offset of (0, 20, 0) puts it at (100, 60, 0). With no cards it stays where
// it was, since front and back need at least one.
void Tutorial::PlaceTouchAt(bool lastCard) const {
  engine::ui::RectTransform* touch = _touch.Get();
  ListUpgradeUI* list = _listUpgradeUI.Get();
  if (touch == nullptr || list == nullptr || list->CardUis().empty()) return;
  const auto& cards = list->CardUis();
  CardUI* card = (lastCard ? cards.back() : cards.front()).Get();
  if (card == nullptr) return;
  touch->SetPosition(card->transform().Position() + _offset);
}

}  // namespace game
