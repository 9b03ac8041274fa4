// MoneyObject: one pooled coin dropped by a dead zombie — its value, landing point and the
// phase machine (jump out, shrink away, pay) driven by the progress the movement jobs advance.
// Owns no motion of its own. Depends on MonoCache, the event hub, PlayerData, GameSetting
// and engine/math AnimationCurve. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/math/AnimationCurve.h"
#include "game/flow/MonoCache.h"

namespace game {

class GameSetting;
class PlayerData;

class MoneyObject : public MonoCache {
 public:
  // Phases of a coin; Spawn is only the value of a coin that never jumped.
  enum class MoneyState { Spawn = 0, Jump = 1, WaitIdle = 2, MovePlayer = 3, Complete = 4 };

  // Starts the coin towards its landing point: draws its value, restores its scale, announces
  // it, enters Jump without the entry action, resets the progress, stores the target.
  void Jump(glm::vec3 target);

  // Progress of the current phase.
  [[nodiscard]] float CurrentProgress() const { return _currentProgress; }
  // Stores the progress, then ends the phase when it is reached (Jump and MovePlayer at 1,
  // WaitIdle at the idle time). A current state outside the enumeration is std::out_of_range.
  void SetCurrentProgress(float value);
  // The current phase.
  [[nodiscard]] MoneyState CurrentState() const { return _currentState; }
  // Stores the phase, then runs its entry action (MovePlayer announces the final phase,
  // Complete pays, announces the end and deactivates). A value outside the enumeration is
  // std::out_of_range.
  void SetCurrentState(MoneyState value);
  // Landing point of the jump.
  [[nodiscard]] glm::vec3 TargetPosition() const { return _targetPosition; }
  // Height added to the coin during its jump, by jump progress.
  [[nodiscard]] const engine::AnimationCurve& CurveJump() const { return _curveJump; }
  // Value of the coin.
  [[nodiscard]] std::int32_t Cost() const { return _cost; }

  // --- designer data (template builders and tests) ---
  void SetCurveJump(engine::AnimationCurve curve) { _curveJump = std::move(curve); }
  // The progress at which WaitIdle ends.
  void SetTimeLife(float value) { _timeLife = value; }
  [[nodiscard]] float TimeLife() const { return _timeLife; }
  // The wallet paid into (the shipped "PlayerData" when none is set by Awake).
  void SetPlayerData(std::shared_ptr<PlayerData> playerData) { _playerData = std::move(playerData); }
  // The tuning asset (the shipped "GameSetting" when none is set by Awake).
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _gameSetting = std::move(setting); }

 protected:
  // Loads the shipped wallet and tuning when none were set.
  void Awake() override;

 private:
  engine::AnimationCurve _curveJump;
  float _timeLife = 0.3f;
  std::shared_ptr<PlayerData> _playerData;
  std::shared_ptr<GameSetting> _gameSetting;
  float _currentProgress = 0;
  glm::vec3 _targetPosition{0.0f};
  std::int32_t _cost = 0;
  MoneyState _currentState = MoneyState::Spawn;
};

}  // namespace game
