// GameManager: storing and publishing the game state. Depends on engine/core SerialEvent and
// fmt. Main thread only.
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

void GameManager::SetCurrentState(GameState value) {
  _currentState = value;
  OnUpdateGameState.Invoke(value);
  switch (_currentState) {
    case GameState::Lobby:
    case GameState::Game:
    case GameState::BossFait:
    case GameState::LevelFail:
    case GameState::LevelComplete:
      return;
  }
  throw std::out_of_range(fmt::format("{} is not a game state", static_cast<int>(_currentState)));
}

}  // namespace game
