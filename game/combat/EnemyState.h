// EnemyState: the states of one zombie's life (standing up, walking, lying dead).
// Depends on nothing. Any thread (a plain value).
#pragma once

namespace game {

// Idle is never kept: entering it moves straight on to Move.
enum class EnemyState { StandUp = 0, Idle = 1, Move = 2, Dead = 3 };

}  // namespace game
