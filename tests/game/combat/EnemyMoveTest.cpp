// Tests of a zombie's path following: when it asks for a new path, how it treats finished
// and failed paths, how it walks through waypoints within reach, and its speed parameter.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/nav/AstarPath.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/Path.h"
#include "engine/nav/Seeker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "game/combat/EnemyMove.h"
#include "game/flow/GlobalUpdate.h"
#include "game/flow/MoveSettings.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

constexpr int kGroundLayer = 12;
// Used both for the settings and for the waypoint that lies exactly on the limit, so the two
// cannot drift apart.
constexpr float kReach = 0.6f;

class EnemyMoveTest : public engine::testing::TestWorld {
 protected:
  EnemyMoveTest() {
    // The zombie's per-frame work is run by this driver. Without it Step would leave targets and
    // waypoints unchecked.
    engine::GameObject::Create("Driver").AddComponent<GlobalUpdate>();
    // A 20 × 20 grid of unit cells over a ground slab, all walkable.
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.SetLayer(kGroundLayer);
    // The slab is 1 thick, so a centre at -0.5 puts its top at height 0, where the zombie and the
    // target stand.
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    auto& setup = engine::GameObject::Create("A*").AddComponent<engine::AstarPath>();
    engine::GridGraph& grid = setup.AddGridGraph();
    grid.SetDimensions(20, 20, 1.0f);
    // The ground is on another layer than the obstacle mask, so it blocks no cell.
    grid.SetObstacleMask(engine::LayerBit(8));
    // Scanned after the ground and the grid's size and mask are set, because the scan works from
    // what exists at that moment.
    setup.Scan();

    auto settings = std::make_shared<MoveSettings>();
    engine::FromJsonInto(nlohmann::json{{"nextWayPointDistance", kReach}}, *settings);

    engine::GameObject& zombie = engine::GameObject::Create("Zombie");
    // Inactive until the settings, the seeker and the child body with its animator are in place,
    // as the creation hooks look for them.
    zombie.SetActive(false);
    seeker = &zombie.AddComponent<engine::Seeker>();
    move = &zombie.AddComponent<EnemyMove>();
    move->SetSettings(settings);
    auto controller = std::make_shared<engine::AnimatorController>();
    // The parameter must be declared in the controller for the speed to be stored and read back.
    controller->AddFloat("SpeedMove");
    controller->AddState({"Walk", nullptr});
    engine::GameObject& body = engine::GameObject::Create("Body");
    body.transform().SetParent(&zombie.transform(), false);
    animator = &body.AddComponent<engine::Animator>();
    animator->SetController(controller);
    zombie.SetActive(true);

    target = &engine::GameObject::Create("Car").transform();
    target->SetPosition({5.5f, 0.0f, 5.5f});
  }

  // The path the seeker delivered last.
  const engine::Path* Delivered() const { return seeker->GetCurrentPath().get(); }

  // Builds a path from points alone, so waypoint tests can feed exact distances to Callback
  // without a search on the grid.
  static engine::Path Crafted(std::vector<glm::vec3> points) {
    engine::Path path;
    path.vectorPath = std::move(points);
    return path;
  }

  engine::Seeker* seeker = nullptr;
  EnemyMove* move = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(EnemyMoveTest, SettingTheTargetAsksForAPathThatArrivesLater) {
  move->SetTarget(target);
  // The request is still open right after SetTarget, and the path is null until a step has run, so
  // callers must cope with a target that has no path yet.
  EXPECT_FALSE(seeker->IsDone()) << "one request pending";
  EXPECT_EQ(move->CurrentPath(), nullptr);
  Step();
  ASSERT_NE(move->CurrentPath(), nullptr);
  EXPECT_FALSE(move->CurrentPath()->vectorPath.empty());
  // Compares addresses, not points: mover and seeker must share one path object.
  EXPECT_EQ(move->CurrentPath(), Delivered()) << "the delivered path is kept without a copy";
  EXPECT_EQ(move->Target(), target);
}

TEST_F(EnemyMoveTest, RestingTargetAsksNothingMoreMovingOneAsksOncePerFrame) {
  move->SetTarget(target);
  Step(2);
  ASSERT_NE(Delivered(), nullptr);
  // A request made in a frame is still pending when the frame ends.
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    EXPECT_TRUE(seeker->IsDone()) << "no request while the target rests (frame " << frame << ")";
  }
  // Setting the target again must not be a way round the check for movement, or a caller doing it
  // each frame would flood the seeker.
  move->SetTarget(target);
  EXPECT_TRUE(seeker->IsDone()) << "setting the same resting target asks nothing";

  // Each frame asks for the target where it is now and receives the request of the frame
  // before: one new path per frame, always towards the previous frame's position.
  glm::vec3 previous = target->Position();
  // In frame 0 the target moves from z 5.5 to 4.5 and a path is requested, but the delivered one
  // is still the old one, which is why the end point is checked from frame 1 on. There the target
  // is at 3.5 and the path ends at 4.5.
  for (int frame = 0; frame < 4; ++frame) {
    target->SetPosition(target->Position() + glm::vec3(0.0f, 0.0f, -1.0f));
    Step();
    EXPECT_FALSE(seeker->IsDone()) << "frame " << frame << " asked for the moved target";
    ASSERT_NE(Delivered(), nullptr);
    if (frame > 0) {
      EXPECT_EQ(Delivered()->endPoint, previous) << "frame " << frame;
    }
    EXPECT_EQ(move->CurrentPath(), Delivered());
    previous = target->Position();
  }
  // Four frames of requests leave just the newest one open, so they do not pile up behind a moving
  // target.
  EXPECT_EQ(engine::World::Current().System<engine::NavSystem>().PendingCount(), 1);
}

TEST_F(EnemyMoveTest, NullTargetIsIgnored) {
  move->SetTarget(target);
  move->SetTarget(nullptr);
  EXPECT_EQ(move->Target(), target);
}

TEST_F(EnemyMoveTest, ReEnabledZombieAsksAgainForTheSameRestingTarget) {
  move->SetTarget(target);
  Step(2);
  ASSERT_TRUE(seeker->IsDone());
  move->gameObject().SetActive(false);
  EXPECT_EQ(move->Target(), target) << "the target stays through the pool";
  move->gameObject().SetActive(true);
  Step();
  // The target has not moved, so the mover must forget on re-enabling what it last asked for.
  // Otherwise a zombie from the pool would stand without a fresh path.
  EXPECT_FALSE(seeker->IsDone()) << "the first frame of a new life requests a path";
}

// Points of a path seen from a zombie at the origin, with the index and end flag expected after
// one frame.
struct WaypointCase {
  const char* name;
  std::vector<glm::vec3> points;
  int expectedIndex;
  bool expectedReached;
};

class EnemyMoveWaypointTest : public EnemyMoveTest, public ::testing::WithParamInterface<WaypointCase> {};

TEST_P(EnemyMoveWaypointTest, PassesEveryWaypointWithinReachInOneFrame) {
  const WaypointCase& c = GetParam();
  // No target is set in this test, so no search result can replace the crafted path.
  move->Callback(Crafted(c.points));
  Step();
  EXPECT_EQ(move->CurrentWayPoint(), c.expectedIndex) << c.name;
  EXPECT_EQ(move->ReachedEndOfPath(), c.expectedReached) << c.name;
  EXPECT_EQ(move->NextPoint(), c.points.at(static_cast<size_t>(c.expectedIndex))) << c.name;
  // A second frame from the same place must change nothing: the index does not run past the last
  // point and the end flag stays set.
  Step();
  EXPECT_EQ(move->CurrentWayPoint(), c.expectedIndex) << c.name << ": stays there while the zombie does";
  EXPECT_EQ(move->ReachedEndOfPath(), c.expectedReached) << c.name;
}

// Distances are measured from the origin against a reach of 0.6. Points at 0.1, 0.3 and 0.59 are
// passed in one frame and the index stops at 3, the point 3 away. A point at exactly 0.6 is not
// passed. With all points near, the index stays on the last one and the end is reached.
INSTANTIATE_TEST_SUITE_P(
    Paths, EnemyMoveWaypointTest,
    ::testing::Values(WaypointCase{"first out of reach", {{0, 0, 2}, {0, 0, 4}}, 0, false},
                      WaypointCase{
                          "three near, then far", {{0, 0, 0.1f}, {0, 0, 0.3f}, {0, 0, 0.59f}, {0, 0, 3}}, 3, false},
                      WaypointCase{"reach is exclusive", {{0, 0, 0.2f}, {0, 0, kReach}}, 1, false},
                      WaypointCase{"all near: end reached", {{0, 0, 0.1f}, {0.2f, 0, 0}, {0, 0.3f, 0}}, 2, true},
                      WaypointCase{"single near point", {{0.1f, 0, 0}}, 0, true}),
    [](const ::testing::TestParamInfo<WaypointCase>& info) {
      std::string name = info.param.name;
      // GoogleTest accepts letters, digits and underscores in these names, so spaces, commas and
      // colons are replaced. The cast matters because isalnum is undefined for negative char
      // values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(EnemyMoveTest, NewPathStartsAgainAtItsFirstPointAndFailedOneIsIgnored) {
  move->Callback(Crafted({{0, 0, 0.1f}, {0, 0, 0.2f}}));
  Step();
  ASSERT_TRUE(move->ReachedEndOfPath());
  const engine::Path* kept = move->CurrentPath();

  // The failed path has a distant point, so taking it over would be noticed: the address, the
  // index and the end flag would change.
  engine::Path failed = Crafted({{9, 0, 9}});
  failed.error = true;
  move->Callback(failed);
  EXPECT_EQ(move->CurrentPath(), kept);
  EXPECT_TRUE(move->ReachedEndOfPath());
  EXPECT_EQ(move->CurrentWayPoint(), 1);

  move->Callback(Crafted({{0, 0, 5}, {0, 0, 6}}));
  // Index and end flag are back at the start straight after Callback, before a step runs, so
  // nobody sees the new path with the old index.
  EXPECT_FALSE(move->ReachedEndOfPath());
  EXPECT_EQ(move->CurrentWayPoint(), 0);
  Step();
  EXPECT_EQ(move->NextPoint(), glm::vec3(0, 0, 5));
}

TEST_F(EnemyMoveTest, SpeedGoesToTheAnimator) {
  move->SetCurrentSpeed(2.5f);
  EXPECT_FLOAT_EQ(move->CurrentSpeed(), 2.5f);
  // The animator sits on the child body and is not assigned by the test, so the mover has to find
  // it in its children.
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedMove"), 2.5f);
}

}  // namespace
}  // namespace game
