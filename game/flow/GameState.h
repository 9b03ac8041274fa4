// GameState: the states of a level scene, published by the game manager on every change.
// Plain enumeration. Depends on nothing. Any thread.
#pragma once

namespace game {

// LevelFail is never entered: its entry action is only the tail of LevelComplete's.
enum class GameState { Lobby = 0, Game = 1, BossFait = 2, LevelFail = 3, LevelComplete = 4 };

}  // namespace game
