// MoneyObject: the coin's start, its progress rules and the entry actions of its phases.
// Depends on the event hub, PlayerData, GameSetting and engine/core Random and Resources.
// Main thread only.
#include "game/economy/MoneyObject.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"

namespace game {

namespace {
[[noreturn]] void ThrowState(MoneyObject::MoneyState state) {
  throw std::out_of_range(fmt::format("MoneyState {}", static_cast<int>(state)));
}
}  // namespace

void MoneyObject::Awake() {
  if (!_playerData) _playerData = engine::Resources::Load<PlayerData>("PlayerData");
  if (!_gameSetting) _gameSetting = engine::Resources::Load<GameSetting>("GameSetting");
}

void MoneyObject::Jump(glm::vec3 target) {
  const IntPair range = _gameSetting ? _gameSetting->CountDollarZombie() : IntPair{};
  _cost = engine::Random::Range(range.x, range.y);
  // A reused coin was shrunk to nothing by its last final phase.
  transform().SetLocalScale(glm::vec3(1.0f));
  GameEvent::SpawnMoney(*this);
  _currentState = MoneyState::Jump;
  SetCurrentProgress(0);
  _targetPosition = target;
}

void MoneyObject::SetCurrentProgress(float value) {
  _currentProgress = value;
  switch (_currentState) {
    case MoneyState::Spawn:
    case MoneyState::Complete:
      return;
    case MoneyState::Jump:
      if (value >= 1.0f) SetCurrentState(MoneyState::MovePlayer);
      return;
    case MoneyState::WaitIdle:
      if (value >= _timeLife) SetCurrentState(MoneyState::MovePlayer);
      return;
    case MoneyState::MovePlayer:
      if (value >= 1.0f) SetCurrentState(MoneyState::Complete);
      return;
  }
  ThrowState(_currentState);
}

void MoneyObject::SetCurrentState(MoneyState value) {
  _currentState = value;
  switch (value) {
    case MoneyState::Spawn:
    case MoneyState::Jump:
    case MoneyState::WaitIdle:
      SetCurrentProgress(0);
      return;
    case MoneyState::MovePlayer:
      // Reset first: the jobs move the coin into the shrink batch with the progress they read.
      SetCurrentProgress(0);
      GameEvent::StartMoneyMovePlayer(*this);
      return;
    case MoneyState::Complete:
      if (_playerData) _playerData->AddMoney(_cost);
      GameEvent::DestroyMoney(*this);
      gameObject().SetActive(false);
      return;
  }
  ThrowState(value);
}

}  // namespace game
