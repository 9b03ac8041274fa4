// DollarObject: the icon's entry actions and arrival rule. Depends on the event hub.
// Main thread only.
#include "game/economy/DollarObject.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/GameEvent.h"

namespace game {

namespace {
[[noreturn]] void ThrowState(DollarObject::DollarState state) {
  throw std::out_of_range(fmt::format("DollarState {}", static_cast<int>(state)));
}
}  // namespace

void DollarObject::SetCurrentState(DollarState value) {
  _currentState = value;
  switch (value) {
    case DollarState::Spawn:
      SetCurrentProgress(0);
      GameEvent::SpawnDollar(*this);
      // Straight on to flying: Spawn only marks the launch.
      _currentState = DollarState::Move;
      return;
    case DollarState::Move:
      return;
    case DollarState::Destroy:
      gameObject().SetActive(false);
      GameEvent::DestroyDollar(*this);
      return;
  }
  ThrowState(value);
}

void DollarObject::SetCurrentProgress(float value) {
  _currentProgress = value;
  switch (_currentState) {
    case DollarState::Spawn:
    case DollarState::Destroy:
      return;
    case DollarState::Move:
      if (value >= kArriveProgress) {
        _currentProgress = 0;
        SetCurrentState(DollarState::Destroy);
      }
      return;
  }
  ThrowState(_currentState);
}

void DollarObject::SetPosition(glm::vec3 position) {
  transform().SetPosition(position);
  SetCurrentState(DollarState::Spawn);
}

}  // namespace game
