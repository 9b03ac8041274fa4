// Tutorial: teaches the first two purchases — a hand pointer on the rail-car card, then, once the
// wallet can pay for a turret, on the turret card — and is saved as done under "JV_Tutorial"
// when the turret is bought. Each step is reported to analytics. Depends on CardUpgrade,
// ListUpgradeUI, CardUI, PlayerData, engine/ui, engine/feedback, engine/core Prefs and
// engine/services. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class FeedbackPlayer;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class CardUpgrade;
class ListUpgradeUI;
class PlayerData;

class Tutorial : public engine::Behaviour {
 public:
  enum class StepTutorial { Step1 = 0, Step2 = 1, Step3 = 2, Complete = 3 };

  // The saved flag: true once the tutorial is complete.
  static constexpr std::string_view kSaveKey = "JV_Tutorial";

  // Called at every level start: re-enters Complete when the saved flag says so, else Step1.
  void Init();
  [[nodiscard]] StepTutorial CurrentState() const { return _currentState; }
  // Reports the step left (Step2 and Step3 only), stores the value, runs the new step's entry
  // action. A value outside the enumeration is a std::out_of_range.
  void SetCurrentState(StepTutorial value);
  [[nodiscard]] bool HaveComplete() const { return _haveComplete; }

  // Card listeners: each removes one of its own subscriptions, then moves on.
  void UpgradeBuyRailOnOnUpgrade();
  void UpgradeBuyTurretOnOnUpgrade();
  // One wait of 2 s; nothing runs it.
  engine::Routine WaitTutorial();

  // --- designer data (scene builders and tests) ---
  void SetTouch(engine::ui::RectTransform* touch);
  void SetListUpgradeUI(ListUpgradeUI* list);
  void SetUpgradeBuyRail(std::shared_ptr<CardUpgrade> card) { _upgradeBuyRail = std::move(card); }
  void SetUpgradeBuyTurret(std::shared_ptr<CardUpgrade> card) { _upgradeBuyTurret = std::move(card); }
  void SetPlayerData(std::shared_ptr<PlayerData> wallet) { _playerData = std::move(wallet); }
  void SetFeedback(engine::FeedbackPlayer* feedback);
  void SetOffset(const glm::vec3& offset) { _offset = offset; }

 protected:
  // Reads the saved flag, so a disable before the first Init never saves "not complete" over a
  // completed tutorial.
  void Awake() override;
  // Follows the step: the pointer on the last card (Step1) or the first (Step3); Step2 waits for
  // the turret's price.
  void Update() override;
  // Removes one subscription of each listener, then saves the flag.
  void OnDisable() override;

 private:
  void ShowTouch(bool shown) const;
  void PlayFeedback() const;
  void PlaceTouchAt(bool lastCard) const;

  engine::Ref<engine::ui::RectTransform> _touch;
  engine::Ref<ListUpgradeUI> _listUpgradeUI;
  std::shared_ptr<CardUpgrade> _upgradeBuyRail;
  std::shared_ptr<CardUpgrade> _upgradeBuyTurret;
  std::shared_ptr<PlayerData> _playerData;
  engine::Ref<engine::FeedbackPlayer> _feedback;
  glm::vec3 _offset{0.0f};
  StepTutorial _currentState = StepTutorial::Step1;
  bool _haveComplete = false;
};

}  // namespace game
