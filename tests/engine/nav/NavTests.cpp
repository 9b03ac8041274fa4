// Tests of grid navigation: scanning colliders into blocked nodes, A* around walls without
// cutting corners, unreachable goals, and the seeker's one-frame-later delivery with
// replacement and dropping of requests. Depends on engine/nav, engine/physics, TestWorld.
// Main thread only.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/AstarPath.h"
#include "engine/nav/GridGraph.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/Seeker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Block puts its walls on this layer and the fixture's constructor puts the same layer into the
// grid's mask; if the two differed, Scan would find no obstacles.
constexpr int kObstacleLayer = 8;

// A 10 × 10 grid of unit nodes centred on the origin (node (x, z) at (x - 4.5, 0, z - 4.5)).
class NavTest : public testing::TestWorld {
 protected:
  // Lays out the grid but does not scan. Nodes are walkable once the dimensions are set, so tests
  // without walls can ask for paths straight away.
  NavTest() {
    setup = &GameObject::Create("A*").AddComponent<AstarPath>();
    grid = &setup->AddGridGraph();
    grid->SetDimensions(10, 10, 1.0f);
    grid->SetObstacleMask(LayerBit(kObstacleLayer));
  }

  // A box collider on the obstacle layer filling the cell of node (x, z), a little smaller
  // than the cell so it does not touch the neighbouring cells' test boxes.
  void Block(int x, int z) {
    // Only places the collider; the node stays walkable until the test calls Scan. Node (3, 4) is
    // at (-1.5, 0, -0.5), so its box spans x from -1.9 to -1.1 inside a cell from -2 to -1,
    // leaving 0.1 free on each side.
    GameObject& go = GameObject::Create("wall");
    go.SetLayer(kObstacleLayer);
    go.transform().SetPosition(grid->NodePosition({x, z}));
    go.AddComponent<BoxCollider>().SetSize({0.8f, 2.0f, 0.8f});
  }

  // Each call makes a new object with its own seeker. That matters for crowds, because a second
  // request on the same seeker would replace the first.
  Seeker& MakeSeeker() { return GameObject::Create("zombie").AddComponent<Seeker>(); }

  AstarPath* setup = nullptr;
  GridGraph* grid = nullptr;
};

// Sums the world distances between successive points. Nodes are 1 apart here, so a straight step
// adds 1 and a diagonal one adds the square root of 2; a path of no points or one point gives 0.
float PathLength(const Path& path) {
  float total = 0;
  for (size_t i = 1; i < path.vectorPath.size(); ++i) total += glm::length(path.vectorPath[i] - path.vectorPath[i - 1]);
  return total;
}

TEST_F(NavTest, ScanBlocksNodesUnderObstacleCollidersOnly) {
  Block(3, 4);
  GameObject& other = GameObject::Create("ground prop");  // default layer: not an obstacle
  other.transform().SetPosition(grid->NodePosition({6, 6}));
  other.AddComponent<BoxCollider>();
  setup->Scan();
  // Compares the whole grid, so a wall that also blocked a neighbouring node would fail here, as
  // would a prop blocking (6, 6) in spite of the mask.
  for (int z = 0; z < 10; ++z)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(grid->IsWalkable({x, z}), !(x == 3 && z == 4)) << x << "," << z;
}

TEST_F(NavTest, PathGoesAroundAWallThroughItsGapWithoutCuttingCorners) {
  // The wall leaves only z = 8 and 9 open in column 5. As (5, 7) is blocked, (5, 8) can only be
  // entered from (4, 8) and left to (6, 8) by straight steps. So the route is (1, 1) to (4, 8)
  // with 3 diagonals and 4 straights, 2 straights through the gap, then (6, 8) to (8, 1) with 2
  // diagonals and 5 straights.
  for (int z = 0; z < 8; ++z) Block(5, z);
  setup->Scan();
  Seeker& seeker = MakeSeeker();
  PathPtr result;
  seeker.StartPath(grid->NodePosition({1, 1}), grid->NodePosition({8, 1}), [&](const PathPtr& p) { result = p; });
  Step();
  ASSERT_TRUE(result);
  ASSERT_FALSE(result->error) << result->errorLog;
  ASSERT_EQ(result->vectorPath.size(), result->nodes.size());
  EXPECT_EQ(result->nodes.front(), (GridCoord{1, 1}));
  EXPECT_EQ(result->nodes.back(), (GridCoord{8, 1}));
  bool throughGap = false;
  for (size_t i = 0; i < result->nodes.size(); ++i) {
    const GridCoord n = result->nodes[i];
    EXPECT_TRUE(grid->IsWalkable(n)) << n.x << "," << n.z;
    EXPECT_EQ(result->vectorPath[i], grid->NodePosition(n));
    // Accumulates with "or", so a second node in column 5 cannot clear the flag. Since steps are
    // checked to be at most one column wide, the path must have a node in this column.
    if (n.x == 5) throughGap = throughGap || n.z >= 8;
    if (i == 0) continue;
    const GridCoord m = result->nodes[i - 1];
    ASSERT_LE(std::abs(n.x - m.x), 1);
    ASSERT_LE(std::abs(n.z - m.z), 1);
    // A diagonal step passes two nodes that share a side with both its ends; both must be
    // walkable, or the walker would clip a wall's corner.
    if (n.x != m.x && n.z != m.z) {
      EXPECT_TRUE(grid->IsWalkable({n.x, m.z}) && grid->IsWalkable({m.x, n.z})) << "corner cut at step " << i;
    }
  }
  EXPECT_TRUE(throughGap);
  // The shortest 8-neighbour route that never cuts a corner: 11 straight steps and 5 diagonals.
  EXPECT_NEAR(PathLength(*result), 11.0f + 5.0f * std::sqrt(2.0f), 1e-3f);
}

TEST_F(NavTest, FullyEnclosedGoalGivesAnErrorPath) {
  // Blocks the eight nodes around (6, 6) and leaves the goal itself walkable. The end therefore
  // stays on (6, 6) instead of snapping elsewhere, and it is the search that has to fail.
  for (int x = 5; x <= 7; ++x)
    for (int z = 5; z <= 7; ++z)
      if (x != 6 || z != 6) Block(x, z);
  setup->Scan();
  Seeker& seeker = MakeSeeker();
  PathPtr result;
  seeker.StartPath(grid->NodePosition({1, 1}), grid->NodePosition({6, 6}), [&](const PathPtr& p) { result = p; });
  Step();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->error);
  EXPECT_FALSE(result->errorLog.empty());
  EXPECT_TRUE(result->vectorPath.empty());
}

TEST_F(NavTest, EndpointsSnapToTheNearestWalkableNode) {
  Block(8, 8);
  setup->Scan();
  // The end lies on the blocked node (8, 8), slightly towards (8, 9); the start lies off the grid.
  const PathPtr path = setup->FindPath({-30.0f, 0.0f, -4.4f}, grid->NodePosition({8, 8}) + Vec3(0, 0, 0.3f));
  ASSERT_FALSE(path->error) << path->errorLog;
  // The start's z of -4.4 is 0.1 from row 0 at -4.5, and its x of -30 is far to the left of column
  // 0, so (0, 0) is the nearest node.
  EXPECT_EQ(path->nodes.front(), (GridCoord{0, 0}));
  // The end is at z = 3.8. Node (8, 9) at z = 4.5 is 0.7 away, while (7, 8) and (9, 8) are about
  // 1.04 away, so the offset of 0.3 decides the choice without a tie.
  EXPECT_EQ(path->nodes.back(), (GridCoord{8, 9}));
}

TEST_F(NavTest, CallbackRunsInTheNextFrameNotInsideStartPath) {
  Seeker& seeker = MakeSeeker();
  int calls = 0;
  int deliveredInFrame = -1;
  // Read before the request, so that the delivery frame can be compared with the frame in which
  // StartPath was called.
  const int requestFrame = Time::FrameCount();
  seeker.StartPath(grid->NodePosition({0, 0}), grid->NodePosition({9, 9}), [&](const PathPtr&) {
    ++calls;
    deliveredInFrame = Time::FrameCount();
  });
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(seeker.IsDone());
  Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(deliveredInFrame, requestFrame + 1);
  EXPECT_TRUE(seeker.IsDone());
  ASSERT_TRUE(seeker.GetCurrentPath());
  // Further frames must not deliver the same answer again.
  Step(3);
  EXPECT_EQ(calls, 1);
}

// Asks for a path in its Update of one frame and records when the answer comes.
class RequestInUpdate : public Behaviour {
 public:
  void Update() override {
    // Limits the component to one request. Minus one means "not yet", because frame numbers are
    // not negative.
    if (requestedIn >= 0) return;
    requestedIn = Time::FrameCount();
    // Looks the seeker up on its own object, so the test has to add a Seeker there before the
    // first Step. The callback writes through this component, which must still exist when the
    // answer comes.
    GetComponent<Seeker>()->StartPath({0, 0, 0}, {3, 0, 3},
                                      [this](const PathPtr&) { deliveredIn = Time::FrameCount(); });
  }
  int requestedIn = -1;
  int deliveredIn = -1;
};

TEST_F(NavTest, RequestMadeDuringUpdateIsAnsweredInTheFollowingFrame) {
  GameObject& go = GameObject::Create("zombie");
  go.AddComponent<Seeker>();
  auto& requester = go.AddComponent<RequestInUpdate>();
  Step();
  EXPECT_GE(requester.requestedIn, 1);
  // The request was made during this Step, and the answer must not arrive before the Step ends.
  EXPECT_EQ(requester.deliveredIn, -1);
  Step();
  EXPECT_EQ(requester.deliveredIn, requester.requestedIn + 1);
}

TEST_F(NavTest, SecondRequestReplacesThePendingOne) {
  Seeker& seeker = MakeSeeker();
  std::vector<std::string> calls;
  seeker.StartPath(grid->NodePosition({0, 0}), grid->NodePosition({9, 0}),
                   [&](const PathPtr&) { calls.push_back("first"); });
  seeker.StartPath(grid->NodePosition({0, 0}), grid->NodePosition({0, 9}), [&](const PathPtr& p) {
    calls.push_back("second");
    EXPECT_EQ(p->nodes.back(), (GridCoord{0, 9}));
  });
  // Three frames rather than one, so that a late answer to the replaced request would show up too.
  Step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(NavTest, SeekersOwnRequestsAreIndependent) {
  Seeker& a = MakeSeeker();
  Seeker& b = MakeSeeker();
  std::vector<std::string> calls;
  a.StartPath({0, 0, 0}, {1, 0, 1}, [&](const PathPtr&) { calls.push_back("a"); });
  b.StartPath({0, 0, 0}, {1, 0, 1}, [&](const PathPtr&) { calls.push_back("b"); });
  Step();
  // Both are answered in one frame, in the order they were asked; a request replaces only an
  // earlier one of the same seeker.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// The order of the values matters: the case names below are looked up by their number.
enum class Drop { Disable, Deactivate, Destroy, Cancel };

// In its first Update, asks for a path and then drops its seeker in the given way, as game code
// would within a frame (a destroy takes effect at the end of that frame).
class RequestThenDrop : public Behaviour {
 public:
  RequestThenDrop(Seeker& seeker, Drop drop) : _seeker(&seeker), _drop(drop) {}
  void Update() override {
    // The test steps several frames. Without this guard the next Update would call StartPath on a
    // seeker that is already disabled, which throws, or on one that is already destroyed.
    if (_done) return;
    _done = true;
    Seeker& seeker = *_seeker;
    seeker.StartPath({0, 0, 0}, {2, 0, 2}, [this](const PathPtr&) { ++calls; });
    switch (_drop) {
      case Drop::Disable:
        seeker.SetEnabled(false);
        break;
      case Drop::Deactivate:
        seeker.gameObject().SetActive(false);
        break;
      case Drop::Destroy:
        Destroy(seeker);
        break;
      case Drop::Cancel:
        seeker.CancelCurrentPathRequest();
        break;
    }
  }
  int calls = 0;

 private:
  Ref<Seeker> _seeker;
  Drop _drop;
  bool _done = false;
};

class SeekerDropTest : public NavTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(SeekerDropTest, PendingRequestOfAGoneSeekerIsDropped) {
  Seeker& seeker = MakeSeeker();
  // The driver lives on another object so that deactivating the seeker's object keeps it running.
  auto& driver = GameObject::Create("driver").AddComponent<RequestThenDrop>(seeker, GetParam());
  // The first frame makes the request and drops the seeker; the later ones give a request that was
  // wrongly kept the chance to be answered.
  Step(3);
  EXPECT_EQ(driver.calls, 0);
  // Looks at the queue as well as the callback, so a request that is merely skipped but stays
  // queued would fail.
  EXPECT_EQ(world->System<NavSystem>().PendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, SeekerDropTest,
                         ::testing::Values(Drop::Disable, Drop::Deactivate, Drop::Destroy, Drop::Cancel),
                         ::railwarden::testing::NameCasesBy([](Drop way) {
                           // Indexed by the enum's value, so the names must follow its order. A
                           // value added without a name makes at() throw instead of reading past
                           // the end.
                           return std::array{"Disable", "Deactivate", "Destroy", "Cancel"}.at(static_cast<size_t>(way));
                         }));

TEST_F(NavTest, CrowdAskingForOneTargetIsAnsweredInRequestOrderWithShortestPaths) {
  for (int z = 0; z < 7; ++z) Block(5, z);
  for (int x = 1; x < 4; ++x) Block(x, 7);
  setup->Scan();
  const Vec3 target = grid->NodePosition({8, 2});
  // All starts are walkable nodes, so none is snapped and each path must begin exactly there. The
  // first and last are equal on purpose, for the check at the end of the test.
  const std::vector<GridCoord> starts{{0, 0}, {1, 9}, {3, 3}, {9, 9}, {0, 8}, {6, 0}, {2, 5}, {4, 9}, {7, 7}, {0, 0}};
  std::vector<int> order;
  std::vector<PathPtr> delivered(starts.size());
  for (size_t i = 0; i < starts.size(); ++i)
    MakeSeeker().StartPath(grid->NodePosition(starts[i]), target, [&, i](const PathPtr& p) {
      // The index is captured by value because the callbacks run in Step, after the loop variable
      // is gone; the containers are captured by reference and outlive that Step.
      order.push_back(static_cast<int>(i));
      delivered[i] = p;
    });
  Step();
  std::vector<int> expectedOrder(starts.size());
  for (size_t i = 0; i < starts.size(); ++i) expectedOrder[i] = static_cast<int>(i);
  EXPECT_EQ(order, expectedOrder);
  for (size_t i = 0; i < starts.size(); ++i) {
    ASSERT_TRUE(delivered[i]);
    const Path& path = *delivered[i];
    ASSERT_FALSE(path.error) << path.errorLog;
    EXPECT_EQ(path.nodes.front(), starts[i]);
    EXPECT_EQ(path.nodes.back(), (GridCoord{8, 2}));
    EXPECT_EQ(path.endPoint, target);
    // Compares lengths, not nodes, since several different routes can be equally short.
    const PathPtr alone = setup->FindPath(grid->NodePosition(starts[i]), target);
    EXPECT_NEAR(PathLength(path), PathLength(*alone), 1e-4f) << "start " << i;
  }
  // Compares the pointers: requests 0 and 9 have the same start and target, yet must not share one
  // Path object.
  EXPECT_NE(delivered[0], delivered[9]) << "each request gets a path of its own";
}

enum class Change { CloseTheGap, DisableTheSetup };

// Answers a path request and then changes the navigation in the given way, as a zombie's
// callback might.
class ChangeInCallbackTest : public NavTest, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangeInCallbackTest, RequestsAnsweredAfterTheChangeSeeIt) {
  // Leaves (5, 9) as the only opening, so closing that single node cuts the two sides apart.
  for (int z = 0; z < 9; ++z) Block(5, z);
  setup->Scan();
  const Vec3 from = grid->NodePosition({1, 1});
  const Vec3 to = grid->NodePosition({8, 1});
  std::vector<PathPtr> delivered;
  // Asked first and therefore answered first, which is why the change happens before the other
  // five answers are delivered.
  MakeSeeker().StartPath(from, to, [&](const PathPtr& p) {
    delivered.push_back(p);
    if (GetParam() == Change::CloseTheGap)
      grid->SetWalkable({5, 9}, false);
    else
      setup->SetEnabled(false);
  });
  for (int i = 0; i < 5; ++i) MakeSeeker().StartPath(from, to, [&](const PathPtr& p) { delivered.push_back(p); });
  Step();
  ASSERT_EQ(delivered.size(), 6u);
  EXPECT_FALSE(delivered[0]->error) << "through the gap, before the change";
  // Starts at 1 because only the first answer precedes the change. The others, asked for in the
  // same frame with the same ends, must not deliver a route found before it.
  for (size_t i = 1; i < delivered.size(); ++i) {
    EXPECT_TRUE(delivered[i]->error) << "request " << i << " after the change";
    EXPECT_TRUE(delivered[i]->vectorPath.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeInCallbackTest, ::testing::Values(Change::CloseTheGap, Change::DisableTheSetup),
                         ::railwarden::testing::NameCasesBy([](Change change) {
                           return change == Change::CloseTheGap ? "Close the gap" : "Disable the setup";
                         }));

TEST_F(NavTest, APathStillHeldIsNeverReusedForALaterAnswer) {
  Seeker& seeker = MakeSeeker();
  PathPtr kept;
  seeker.StartPath(grid->NodePosition({0, 0}), grid->NodePosition({9, 0}), [&](const PathPtr& p) { kept = p; });
  Step();
  ASSERT_TRUE(kept);
  // A copy of the nodes, so that overwriting the held path later would be noticed.
  const std::vector<GridCoord> keptNodes = kept->nodes;
  // Later answers of the same seeker, taken and dropped by their callbacks.
  const std::array<GridCoord, 3> ends{{{0, 9}, {9, 9}, {5, 5}}};
  for (const GridCoord end : ends) {
    // A bare address, so the test itself does not hold the later paths. It is only compared and
    // not followed; the path's contents are read through the seeker.
    const Path* answered = nullptr;
    seeker.StartPath(grid->NodePosition({0, 0}), grid->NodePosition(end),
                     [&](const PathPtr& p) { answered = p.get(); });
    Step();
    EXPECT_NE(answered, kept.get());
    EXPECT_EQ(seeker.GetCurrentPath()->nodes.back(), end);
  }
  EXPECT_EQ(kept->nodes, keptNodes) << "the held path is as it was delivered";
  EXPECT_EQ(kept->endPoint, grid->NodePosition({9, 0}));
}

TEST_F(NavTest, DisabledSeekerRefusesRequests) {
  Seeker& seeker = MakeSeeker();
  seeker.SetEnabled(false);
  // The refusal comes from StartPath itself, at once, and not as an error path in the next frame.
  EXPECT_THROW(seeker.StartPath({0, 0, 0}, {1, 0, 1}, [](const PathPtr&) {}), std::logic_error);
}

TEST_F(NavTest, WithoutAnEnabledSetupTheCallbackGetsAnErrorPath) {
  setup->SetEnabled(false);
  EXPECT_EQ(AstarPath::Active(), nullptr);
  Seeker& seeker = MakeSeeker();
  PathPtr result;
  // The request is still accepted without a setup; the failure reaches the callback with the next
  // Step, like any other answer.
  seeker.StartPath({0, 0, 0}, {1, 0, 1}, [&](const PathPtr& p) { result = p; });
  Step();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->error);
  EXPECT_NE(result->errorLog.find("AstarPath"), std::string::npos);
}

TEST_F(NavTest, GridDimensionsAreChecked) {
  EXPECT_THROW(grid->SetDimensions(-1, 4, 1.0f), std::invalid_argument);
  EXPECT_THROW(grid->SetDimensions(4, 4, 0.0f), std::invalid_argument);
  // More nodes than a search's costs cover, and a count whose product overflows an int.
  EXPECT_THROW(grid->SetDimensions(1 << 12, 1 << 11, 1.0f), std::invalid_argument);
  // The product is 10,000,000,000, while a 32-bit int ends at 2,147,483,647.
  EXPECT_THROW(grid->SetDimensions(100000, 100000, 1.0f), std::invalid_argument);
  EXPECT_EQ(grid->Width(), 10) << "a refused size leaves the grid as it was";
  // Columns run from 0 to 9, so 10 is the first one outside.
  EXPECT_THROW((void)grid->IsWalkable({10, 0}), std::out_of_range);
  // A depth of zero is accepted, unlike a negative one, and gives a grid without nodes; asking it
  // for a path gives an error path and does not throw.
  grid->SetDimensions(50, 0, 1.0f);
  const PathPtr path = setup->FindPath({0, 0, 0}, {1, 0, 1});
  EXPECT_TRUE(path->error);
}

}  // namespace
}  // namespace engine
