// TrainState: the states of the player's train. Depends on nothing. Any thread may read the
// values; the train that holds one lives on the main thread.
#pragma once

namespace game {

// Idle until the level starts, Move while riding, StopMove at the end of the rail or after an
// explosion. StartMove and CompleteGame exist for designers and are never entered by the game.
enum class TrainState { Idle = 0, StartMove = 1, Move = 2, StopMove = 3, CompleteGame = 4 };

}  // namespace game
