// Tests of the game state's publication: stored before listeners run, raised on every
// assignment, and a value outside the enumeration rejected after it was published.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class GameManagerTest : public engine::testing::TestWorld {
 protected:
  GameManager& manager = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
};

TEST_F(GameManagerTest, ListenerReadsTheNewStateOnEveryAssignmentAlsoAnUnchangedOne) {
  std::vector<GameState> seen;
  std::vector<GameState> read;
  manager.OnUpdateGameState.AddListener([&](GameState state) {
    seen.push_back(state);
    read.push_back(manager.CurrentState());
  });
  manager.SetCurrentState(GameState::Game);
  manager.SetCurrentState(GameState::Game);
  manager.SetCurrentState(GameState::LevelComplete);
  const std::vector<GameState> expected{GameState::Game, GameState::Game, GameState::LevelComplete};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(read, expected);
}

TEST_F(GameManagerTest, ValueOutsideTheEnumerationIsPublishedThenRejected) {
  int raised = 0;
  manager.OnUpdateGameState.AddListener([&](GameState) { ++raised; });
  EXPECT_THROW(manager.SetCurrentState(static_cast<GameState>(7)), std::out_of_range);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(static_cast<int>(manager.CurrentState()), 7);
}

}  // namespace
}  // namespace game
