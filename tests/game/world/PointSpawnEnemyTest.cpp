// Tests of the spawn point: where it puts a zombie and when (scatter within the radius, the
// zombie activated at its final place), and its delay, counted down only in the update walk.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/combat/Enemy.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "game/flow/GlobalUpdate.h"
#include "game/world/PointSpawnEnemy.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Records where its object stood when it was enabled.
class EnablePosition : public engine::Behaviour {
 public:
  // Empty until the first enable, which tells "not enabled yet" apart from "enabled at the
  // origin".
  std::optional<glm::vec3> seen;
  void OnEnable() override { seen = transform().Position(); }
};

class PointSpawnEnemyTest : public engine::testing::TestWorld {
 protected:
  void SetUp() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterGameAssets();
    engine::Resources::Add("GameSetting", std::make_shared<GameSetting>());
  }
  void TearDown() override {
    // Components are destroyed before the static events are reset, so nothing they do on the way
    // out survives into the next test.
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  PointSpawnEnemy& MakePoint(const glm::vec3& position, float delay, float radius) {
    engine::GameObject& go = engine::GameObject::Create("Point");
    go.transform().SetPosition(position);
    auto& point = go.AddComponent<PointSpawnEnemy>();
    point.SetDelaySpawnEnemy(delay);
    point.SetRandomRadius(radius);
    return point;
  }
  // A pooled zombie: inactive until a point places it.
  Enemy& MakeZombie() {
    engine::GameObject& go = engine::GameObject::Create("Zombie");
    // Must come before the components are added: on an active object the probe would be enabled at
    // once and record the parking place.
    go.SetActive(false);
    go.transform().SetPosition({-100.0f, 5.0f, -100.0f});
    // Points at the newest zombie's probe only, so a test has to check it before making another
    // zombie.
    probe = &go.AddComponent<EnablePosition>();
    return go.AddComponent<Enemy>();
  }
  // The delay counts down only when this component walks the registered updates. Tests that need
  // time to pass add it themselves.
  void AddDriver() { engine::GameObject::Create("Driver").AddComponent<GlobalUpdate>(); }

  EnablePosition* probe = nullptr;
};

TEST_F(PointSpawnEnemyTest, ZombieLandsWithinTheRadiusOnThePointsHeightAndIsActivatedThere) {
  // The height of 1 differs from the zombie's parked height of 5, so the y check proves that the
  // point's height is taken over.
  const glm::vec3 at(3.0f, 1.0f, 7.0f);
  PointSpawnEnemy& point = MakePoint(at, 0.0f, 2.0f);
  std::vector<glm::vec3> offsets;
  for (int i = 0; i < 20; ++i) {
    Enemy& zombie = MakeZombie();
    point.SetEnemy(zombie);
    ASSERT_TRUE(zombie.gameObject().ActiveSelf());
    const glm::vec3 placed = zombie.transform().Position();
    ASSERT_TRUE(probe->seen.has_value());
    EXPECT_EQ(*probe->seen, placed) << "the enable hooks must see the final position";
    EXPECT_FLOAT_EQ(placed.y, at.y);
    const glm::vec3 offset = placed - at;
    EXPECT_LE(std::hypot(offset.x, offset.z), 2.0f + 1e-4f);
    offsets.push_back(offset);
  }
  // Scattered, not all dropped on one spot.
  float spread = 0.0f;
  // Measures the farthest distance from the first offset. Offsets can lie up to 4 apart in a
  // circle of radius 2, so 0.5 is an easy bar for 20 random drops, yet identical ones would give
  // 0.
  for (const glm::vec3& o : offsets) spread = std::max(spread, glm::length(o - offsets.front()));
  EXPECT_GT(spread, 0.5f);
}

TEST_F(PointSpawnEnemyTest, ZeroRadiusPutsTheZombieOnThePoint) {
  PointSpawnEnemy& point = MakePoint({4.0f, 0.0f, -2.0f}, 0.0f, 0.0f);
  Enemy& zombie = MakeZombie();
  point.SetEnemy(zombie);
  EXPECT_EQ(zombie.transform().Position(), glm::vec3(4.0f, 0.0f, -2.0f));
}

struct DelayCase {
  // Seconds the point waits after a use.
  float delay;
  int frames;  // of 1/60 s after the use
  bool ready;
};

class PointSpawnEnemyDelayTest : public PointSpawnEnemyTest, public ::testing::WithParamInterface<DelayCase> {};

// A new point is ready even with a long delay, because the delay starts with a use and not with
// creation.
TEST_P(PointSpawnEnemyDelayTest, ReadyOnceTheDelayHasRunOut) {
  const DelayCase c = GetParam();
  AddDriver();
  PointSpawnEnemy& point = MakePoint({}, c.delay, 1.0f);
  EXPECT_TRUE(point.HaveCompleteDelay()) << "a new point starts ready";
  point.SetEnemy(MakeZombie());
  Step(c.frames);
  EXPECT_EQ(point.HaveCompleteDelay(), c.ready) << "delay " << c.delay << ", " << c.frames << " frames";
}

// At 60 frames a second, 1.5 s is 90 frames and 0.5 s is 30. The ready cases run five frames past
// that and the 25-frame case stops five short, so rounding in the summed frame times cannot tip a
// result.
INSTANTIATE_TEST_SUITE_P(PointSpawnDelays, PointSpawnEnemyDelayTest,
                         ::testing::Values(DelayCase{0.0f, 0, true},  // zero delay: ready at once after use
                                           DelayCase{1.5f, 0, false}, DelayCase{1.5f, 60, false},
                                           DelayCase{1.5f, 95, true}, DelayCase{0.5f, 25, false},
                                           DelayCase{0.5f, 35, true}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Delay {} after {} frames", c.delay, c.frames);
                         }));

TEST_F(PointSpawnEnemyTest, DelayCountsDownOnlyWhileThePointIsEnabled) {
  AddDriver();
  PointSpawnEnemy& point = MakePoint({}, 0.5f, 1.0f);
  point.SetEnemy(MakeZombie());
  // One second passes while disabled, twice the delay, and none of it may count. The 35 frames
  // after enabling then cover the 30 still needed.
  point.SetEnabled(false);
  Step(60);
  EXPECT_FLOAT_EQ(point.CurrentDelay(), 0.5f);
  point.SetEnabled(true);
  Step(35);
  EXPECT_TRUE(point.HaveCompleteDelay());
}

// The point is enabled and a full second passes, so the missing driver is the only thing holding
// the delay back.
TEST_F(PointSpawnEnemyTest, DelayStandsStillWithoutTheUpdateDriver) {
  PointSpawnEnemy& point = MakePoint({}, 0.5f, 1.0f);
  point.SetEnemy(MakeZombie());
  Step(60);
  EXPECT_FLOAT_EQ(point.CurrentDelay(), 0.5f);
}

TEST_F(PointSpawnEnemyTest, EachUseRestartsTheDelay) {
  AddDriver();
  PointSpawnEnemy& point = MakePoint({}, 0.5f, 1.0f);
  point.SetEnemy(MakeZombie());
  Step(20);
  // About a third of a second has gone by then, and the point is still waiting. It accepts the
  // zombie all the same and goes back to the full 0.5 instead of adding to what was left.
  point.SetEnemy(MakeZombie());
  EXPECT_FLOAT_EQ(point.CurrentDelay(), 0.5f);
}

}  // namespace
}  // namespace game
