// GameManager: the level scene's current game state and its publication to the HUD, the
// cameras and code listeners. The state machine's entry actions are the game flow's; here a
// state is stored, then published, then checked. Depends on GameState and engine/core
// SerialEvent. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SerialEvent.h"
#include "game/flow/GameState.h"

namespace game {

class GameManager : public engine::Behaviour {
 public:
  // Raised on every assignment of the state, also an unchanged one, with the new value; the
  // scene binds the cameras' and the HUD's UpdateGameState.
  engine::SerialEvent<GameState> OnUpdateGameState;

  // The current state.
  [[nodiscard]] GameState CurrentState() const { return _currentState; }
  // Stores the value, then raises OnUpdateGameState with it (listeners read the new state
  // from CurrentState). A value outside the enumeration is stored and published, then
  // rejected with std::out_of_range.
  void SetCurrentState(GameState value);

 private:
  GameState _currentState = GameState::Lobby;
};

}  // namespace game
