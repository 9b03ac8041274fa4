// Tests of a location: its size from the tile grounds, the tile ahead of the train, the choice
// of ready spawn points and the placing of zombies there, the start and end markers, and the
// edit-time rebuild of the tile list and rail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/spline/Spline.h"
#include "game/combat/Enemy.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "game/world/Location.h"
#include "game/world/LocationTile.h"
#include "game/world/PointLevel.h"
#include "game/world/PointSpawnEnemy.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using ::testing::HasSubstr;

// The base fixture owns the world, so the references the helpers return and the raw location
// pointer stay usable until TearDown drops it. The tile, rail and point helpers attach what they
// build to this one location.
class LocationTest : public engine::testing::TestWorld {
 protected:
  void SetUp() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterGameAssets();
    // The asset goes in before any component exists, since components look it up by this name when
    // they are created.
    engine::Resources::Add("GameSetting", std::make_shared<GameSetting>());
    location = &engine::GameObject::Create("Loc").AddComponent<Location>();
  }
  void TearDown() override {
    // The world goes first, so whatever its components do to the static events while being
    // destroyed happens before the resets and cannot leak into the next test.
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // A child tile of the location whose ground has the given local scale.
  LocationTile& AddTile(const glm::vec3& groundScale, bool list = true) {
    // The ground is a separate child, so its scale sets the tile's size without scaling the tile
    // or its spawn points. Passing false for list leaves the tile a child that the location does
    // not know yet, which is what the rebuild test needs.
    engine::GameObject& go = engine::GameObject::Create("Tile");
    go.transform().SetParent(&location->transform(), false);
    auto& tile = go.AddComponent<LocationTile>();
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.transform().SetParent(&go.transform(), false);
    ground.transform().SetLocalScale(groundScale);
    tile.SetGround(&ground.transform());
    if (list) location->AddTile(tile);
    return tile;
  }
  // A straight rail of the given length under the location.
  engine::Spline& AddRail(float length) {
    engine::GameObject& go = engine::GameObject::Create("Rail");
    go.transform().SetParent(&location->transform(), false);
    auto& rail = go.AddComponent<engine::Spline>();
    // A length of 0 leaves the rail without nodes, for tests that add their own or let the
    // location build them.
    if (length > 0) {
      rail.AddNode({0, 0, 0}, {0, 0, 0});
      rail.AddNode({0, 0, length}, {0, 0, length});
    }
    location->SetSpline(&rail);
    return rail;
  }
  // The delay is only stored here: a new point counts as ready, whatever its delay, until SetEnemy
  // uses it.
  PointSpawnEnemy& AddPoint(LocationTile& tile, const glm::vec3& localPosition, float delay) {
    engine::GameObject& go = engine::GameObject::Create("Point");
    go.transform().SetParent(&tile.transform(), false);
    go.transform().SetLocalPosition(localPosition);
    auto& point = go.AddComponent<PointSpawnEnemy>();
    point.SetDelaySpawnEnemy(delay);
    tile.AddPointSpawnEnemy(point);
    return point;
  }
  // A one-car train on the location's rail, its lead car `position` along it.
  TrainController& AddTrain(float position) {
    // AddRail must have run before this, because the rail's length is read to give the train the
    // whole rail as its range.
    engine::Spline* rail = location->CurrentSpline();
    auto& train = engine::GameObject::Create("Train").AddComponent<TrainController>();
    train.SetSpline(rail, 0.0f, rail->Length());
    auto& car = engine::GameObject::Create("Car").AddComponent<RailCar>();
    train.AddRailCar(car);
    // Mounting a car puts it at the start of the range, so the wanted position has to be set after
    // AddRailCar.
    car.SetCurrentPosition(position);
    location->InitPlayer(train);
    return train;
  }
  Enemy& MakeZombie() {
    engine::GameObject& go = engine::GameObject::Create("Zombie");
    // Switched off before Enemy is added, and parked far away, so a zombie that was never placed
    // can be told apart by both its state and its position.
    go.SetActive(false);
    go.transform().SetPosition({-100.0f, 0.0f, -100.0f});
    return go.AddComponent<Enemy>();
  }
  // Turns a tile pointer into its list index so that a failed check prints a number. Null and
  // unlisted tiles both give -1.
  int IndexOf(const LocationTile* tile) const {
    for (std::size_t i = 0; i < location->Tiles().size(); ++i)
      if (location->Tiles()[i].Get() == tile) return static_cast<int>(i);
    return -1;
  }

  Location* location = nullptr;
};

// --- size ---

struct SizeCase {
  // Local scales of the grounds, in list order. The expected size takes x from the last one times
  // 5 and z from the sum of the truncated z scales; y is 0 in each case.
  std::vector<glm::vec3> grounds;
  glm::ivec3 size;
};

class LocationSizeTest : public LocationTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LocationSizeTest, SizeTruncatesEachGroundAndTakesXFromTheLastTile) {
  for (const glm::vec3& g : GetParam().grounds) AddTile(g);
  EXPECT_EQ(location->SizeGrind(), GetParam().size);
}

// With widths 6, 6 and 2 the expected x is 2 × 5 = 10, so taking the widest tile (30) or the sum
// (70) would fail, while z adds up to 30. A scale of 4.99 gives 24.95, cut to 24, so the product
// is truncated and not the scale, which would give 20.
INSTANTIATE_TEST_SUITE_P(
    LocationGrounds, LocationSizeTest,
    ::testing::Values(SizeCase{{}, {0, 0, 0}},
                      // 3.7 and 2.2 truncate to 3 + 2 (not 5.9 rounded to 6); x = 2.3 × 5 = 11.5 → 11.
                      SizeCase{{{1.0f, 1.0f, 3.7f}, {2.3f, 1.0f, 2.2f}}, {11, 0, 5}},
                      SizeCase{{{4.99f, 1.0f, 0.99f}}, {24, 0, 0}},
                      SizeCase{{{6.0f, 1.0f, 10.0f}, {6.0f, 1.0f, 10.0f}, {2.0f, 1.0f, 10.0f}}, {10, 0, 30}}),
    ::railwarden::testing::NameCasesBy([](const auto& c) {
      // The case names must differ within a suite, and the ground count alone already separates
      // these four.
      return fmt::format("{} grounds size {} {} {}", c.grounds.size(), c.size.x, c.size.y, c.size.z);
    }));

// The tile itself reports untruncated floats; cutting to whole numbers is left to the location's
// sum.
TEST_F(LocationTest, TileSizesComeFromItsGroundScale) {
  LocationTile& tile = AddTile({2.3f, 1.0f, 3.7f});
  EXPECT_FLOAT_EQ(tile.SizeGroundX(), 11.5f);
  EXPECT_FLOAT_EQ(tile.SizeGroundZ(), 3.7f);
  EXPECT_EQ(location->SizeLocation(), 1);
}

TEST_F(LocationTest, TileWithoutGroundIsAnErrorNamingTheFix) {
  // Built by hand because the AddTile helper would give it a ground.
  auto& bare = engine::GameObject::Create("Bare").AddComponent<LocationTile>();
  location->AddTile(bare);
  // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
  // call that was left out.
  try {
    (void)location->SizeGrind();
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("SetGround"));
  }
}

// --- the tile ahead of the train ---

struct TileCase {
  // The train rides a rail of length 100 in each case, so position reads as a percentage of the
  // rail.
  int tiles;
  float position;
  int expected;
};

class LocationCurrentTileTest : public LocationTest, public ::testing::WithParamInterface<TileCase> {};

// The expected index is the train's own segment plus one, held to the last tile. With 4 tiles,
// 24.9 gives 0.249 × 4 = 0.996, segment 0, so tile 1, while 25 gives exactly 1, so tile 2. With a
// single tile the clamp leaves index 0 wherever the train is.
TEST_P(LocationCurrentTileTest, PicksTheTileOneSegmentAheadClampedToTheLast) {
  const TileCase c = GetParam();
  for (int i = 0; i < c.tiles; ++i) AddTile({1, 1, 1});
  AddRail(100.0f);
  AddTrain(c.position);
  EXPECT_EQ(IndexOf(location->GetCurrentTile()), c.expected) << c.tiles << " tiles, train at " << c.position;
}

INSTANTIATE_TEST_SUITE_P(LocationPositions, LocationCurrentTileTest,
                         ::testing::Values(TileCase{4, 0.0f, 1}, TileCase{4, 24.9f, 1}, TileCase{4, 25.0f, 2},
                                           TileCase{4, 50.0f, 3}, TileCase{4, 74.0f, 3},
                                           TileCase{4, 99.0f, 3},  // index 4, clamped to the last tile
                                           TileCase{1, 0.0f, 0}, TileCase{1, 100.0f, 0}, TileCase{2, 49.0f, 1}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("{} tiles at {}", c.tiles, c.position);
                         }));

// The scene is completed one part at a time, so each check fails for one more specific reason:
// first no tiles, then no train, then no lead car. All of these answer null and do not throw, and
// GetFreePoint passes that null on.
TEST_F(LocationTest, NoTrainNoCarsOrNoTilesMeansNoTile) {
  AddRail(100.0f);
  EXPECT_EQ(location->GetCurrentTile(), nullptr) << "no tiles, no train";
  AddTile({1, 1, 1});
  EXPECT_EQ(location->GetCurrentTile(), nullptr) << "no train";
  auto& carless = engine::GameObject::Create("Train").AddComponent<TrainController>();
  location->InitPlayer(carless);
  EXPECT_EQ(location->GetCurrentTile(), nullptr) << "a train without a lead car";
  EXPECT_EQ(location->GetFreePoint(), nullptr);
}

TEST_F(LocationTest, ZeroLengthRailStillLandsOnATile) {
  AddTile({1, 1, 1});
  AddTile({1, 1, 1});
  engine::Spline& rail = AddRail(0.0f);
  // One node gives the rail a point to stand on while its length stays 0. On a rail with length,
  // two tiles and a train at 0 would give index 1, so the expected 0 shows the fallback at work.
  rail.AddNode({0, 0, 0}, {0, 0, 0});
  AddTrain(0.0f);
  EXPECT_EQ(IndexOf(location->GetCurrentTile()), 0) << "0 / 0 is NaN; the tile falls back to the first";
}

TEST_F(LocationTest, TrainOnALocationWithoutRailIsAnError) {
  AddTile({1, 1, 1});
  AddRail(100.0f);
  AddTrain(10.0f);
  // The rail is taken away only after the train is in place, since AddTrain needs it. Unlike a
  // missing train, which means no tile, this state throws.
  location->SetSpline(nullptr);
  EXPECT_THROW((void)location->GetCurrentTile(), std::logic_error);
}

// --- spawn points ---

TEST_F(LocationTest, FreePointIsARandomReadyPointOfTheTileAhead) {
  LocationTile& behind = AddTile({1, 1, 1});
  LocationTile& ahead = AddTile({1, 1, 1});
  // This point is ready as well, so it would turn up among the results if the tile under the train
  // were searched instead of the next one.
  AddPoint(behind, {}, 0.0f);
  std::vector<PointSpawnEnemy*> ready{&AddPoint(ahead, {1, 0, 0}, 0.0f), &AddPoint(ahead, {2, 0, 0}, 0.0f),
                                      &AddPoint(ahead, {3, 0, 0}, 0.0f)};
  PointSpawnEnemy& busy = AddPoint(ahead, {4, 0, 0}, 10.0f);
  // Using the point starts its 10 s delay, and no frame runs in this test, so it stays waiting
  // throughout.
  busy.SetEnemy(MakeZombie());
  AddRail(100.0f);
  AddTrain(0.0f);

  std::set<PointSpawnEnemy*> seen;
  // With even odds among three points, the chance that 60 draws miss one of them is below one in a
  // billion, so the set comparison is stable although the choice is random.
  for (int i = 0; i < 60; ++i) {
    PointSpawnEnemy* point = location->GetFreePoint();
    ASSERT_NE(point, nullptr);
    EXPECT_NE(point, &busy) << "a waiting point is never offered";
    seen.insert(point);
  }
  EXPECT_EQ(seen, std::set<PointSpawnEnemy*>(ready.begin(), ready.end())) << "every ready point of the tile ahead";
  EXPECT_TRUE(location->HaveSpawnEnemy());
}

TEST_F(LocationTest, TileWhosePointsAreAllWaitingYieldsNoPoint) {
  AddTile({1, 1, 1});
  LocationTile& ahead = AddTile({1, 1, 1});
  // Both points are used up front and no time passes, so the tile ahead exists but has nothing to
  // offer. That must read as null and not as a fallback to some waiting point.
  AddPoint(ahead, {}, 2.0f).SetEnemy(MakeZombie());
  AddPoint(ahead, {}, 2.0f).SetEnemy(MakeZombie());
  AddRail(100.0f);
  AddTrain(0.0f);
  EXPECT_EQ(location->GetFreePoint(), nullptr);
  EXPECT_FALSE(location->HaveSpawnEnemy());
}

TEST_F(LocationTest, SpawnEnemyPlacesTheZombieAtAReadyPointAhead) {
  AddTile({1, 1, 1});
  LocationTile& ahead = AddTile({1, 1, 1});
  // Moving the tile makes local and world positions differ: the point's local (6, 0, 0) becomes
  // (6, 0, 50), which is where the zombie has to stand.
  ahead.transform().SetLocalPosition({0, 0, 50});
  PointSpawnEnemy& point = AddPoint(ahead, {6, 0, 0}, 3.0f);
  AddRail(100.0f);
  AddTrain(0.0f);

  Enemy& zombie = MakeZombie();
  location->SpawnEnemy(zombie);
  EXPECT_TRUE(zombie.gameObject().ActiveSelf());
  EXPECT_EQ(zombie.transform().Position(), glm::vec3(6, 0, 50)) << "radius 0: on the point";
  EXPECT_FALSE(point.HaveCompleteDelay());

  // The first spawn used the only point, so this call finds none ready. It must leave the zombie
  // inactive at its parking place, so that the caller can try again later.
  Enemy& second = MakeZombie();
  location->SpawnEnemy(second);
  EXPECT_FALSE(second.gameObject().ActiveSelf()) << "no ready point: nothing is placed";
  EXPECT_EQ(second.transform().Position(), glm::vec3(-100, 0, -100));
}

// --- markers ---

TEST_F(LocationTest, StartAndEndAreTheMarkersDistances) {
  engine::Spline& rail = AddRail(100.0f);
  // The rail is set before the distance because the marker clamps against the rail it knows. Both
  // distances used below lie inside the 100 units and come back unchanged.
  const auto marker = [&rail](float distance) -> PointLevel& {
    auto& point = engine::GameObject::Create("Marker").AddComponent<PointLevel>();
    point.SetSpline(&rail);
    point.SetCurrentProgress(distance);
    return point;
  };
  // Without a marker there is no sensible distance to return, so both queries throw instead of
  // answering 0.
  EXPECT_THROW((void)location->StartLevel(), std::logic_error);
  EXPECT_THROW((void)location->EndLevel(), std::logic_error);
  location->SetPointStartLevel(&marker(12.0f));
  location->SetPointEndLevel(&marker(90.0f));
  EXPECT_FLOAT_EQ(location->StartLevel(), 12.0f);
  EXPECT_FLOAT_EQ(location->EndLevel(), 90.0f);
}

// --- edit-time rebuild ---

TEST_F(LocationTest, UpdateListTilesTakesTileChildrenInOrderOnceAndRebuildsTheRail) {
  LocationTile& a = AddTile({1, 1, 10}, false);
  // Sits between the two tiles in child order, so the rebuild has to skip a child without the tile
  // component and still keep the order of the others.
  engine::GameObject::Create("NotATile").transform().SetParent(&location->transform(), false);
  LocationTile& b = AddTile({1, 1, 10}, false);
  location->AddTile(b);  // a stale entry the rebuild drops
  engine::Spline& rail = AddRail(500.0f);

  // The second call shows that the rebuild replaces its earlier result: appending would leave more
  // than two tiles and more than nine nodes.
  location->UpdateListTiles();
  location->UpdateListTiles();
  ASSERT_EQ(location->SizeLocation(), 2);
  EXPECT_EQ(location->Tiles()[0].Get(), &a);
  EXPECT_EQ(location->Tiles()[1].Get(), &b);
  // 1 + (2 × 20) / 5 nodes, from -10 to 30: the old nodes are gone and none are doubled.
  ASSERT_EQ(rail.NodeCount(), 9);
  EXPECT_EQ(rail.Nodes().front().position, glm::vec3(0, 0, -10));
  EXPECT_EQ(rail.Nodes().back().position, glm::vec3(0, 0, 30));
  EXPECT_FLOAT_EQ(rail.Length(), 40.0f);
}

struct RailCase {
  // Distance along z between neighbouring nodes. The number of steps is a whole-number division,
  // so a remainder is dropped: step 7 ends at -10 + 5 × 7 = 25, short of 30.
  int step;
  int nodes;
  float lastZ;
};

class LocationRailTest : public LocationTest, public ::testing::WithParamInterface<RailCase> {};

TEST_P(LocationRailTest, NodesStepAlongZAndBendByTheCurve) {
  const RailCase c = GetParam();
  AddTile({1, 1, 10});
  AddTile({1, 1, 10.6f});  // counts as 10
  engine::Spline& rail = AddRail(0.0f);
  location->SetStepSpline(c.step);
  // A straight 0 to 1 curve times the height of 4 makes the bend easy to predict. With 8 steps the
  // last node reads the curve at 7 / 8 and gets x = 3.5, so the full 4 is not reached.
  location->SetCurveRail(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  location->SetHeightCurve(4.0f);
  location->CalculateSpline();

  ASSERT_EQ(rail.NodeCount(), c.nodes);
  // This is 0 for the step of 50, but then only node 0 exists and the k == 0 branch below avoids
  // the division.
  const int count = c.nodes - 1;
  for (int k = 0; k < rail.NodeCount(); ++k) {
    const engine::SplineNode& node = rail.Nodes()[static_cast<std::size_t>(k)];
    EXPECT_EQ(node.directionPoint, node.position) << "node " << k;
    const float z = -10.0f + static_cast<float>(c.step * k);
    // Node k ≥ 1 is the (k-1)-th step: the curve at (k-1) / count.
    const float x = k == 0 ? 0.0f : 4.0f * static_cast<float>(k - 1) / static_cast<float>(count);
    EXPECT_NEAR(node.position.x, x, 1e-5f) << "node " << k;
    EXPECT_FLOAT_EQ(node.position.z, z) << "node " << k;
  }
  EXPECT_FLOAT_EQ(rail.Nodes().back().position.z, c.lastZ);
}

INSTANTIATE_TEST_SUITE_P(LocationSteps, LocationRailTest,
                         ::testing::Values(RailCase{5, 9, 30.0f},   // 40 / 5 = 8 steps
                                           RailCase{7, 6, 25.0f},   // 40 / 7 = 5 steps
                                           RailCase{50, 1, -10.0f}  // 40 / 50 = 0: only the first node
                                           ),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Step {}", c.step);
                         }));

// Each stage adds the part the previous message asked for, so the checks also pin their order:
// rail first, then tiles, then the step. A step of 0 has to be refused because the length is
// divided by it.
TEST_F(LocationTest, RailBuildWithoutRailTilesOrStepSaysWhatToAdd) {
  // Returning the text, or "no error" when nothing was thrown, lets every stage be one matcher
  // check that prints the actual message on failure. An exception of another type passes through
  // and fails the test.
  const auto message = [this](auto&& action) -> std::string {
    try {
      action();
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_THAT(message([this] { location->CalculateSpline(); }), HasSubstr("SetSpline"));
  EXPECT_THAT(message([this] { location->UpdateListTiles(); }), HasSubstr("SetSpline"));
  AddRail(0.0f);
  EXPECT_THAT(message([this] { location->CalculateSpline(); }), HasSubstr("add LocationTile"));
  AddTile({1, 1, 10});
  location->SetStepSpline(0);
  EXPECT_THAT(message([this] { location->CalculateSpline(); }), HasSubstr("SetStepSpline"));
}

}  // namespace
}  // namespace game
