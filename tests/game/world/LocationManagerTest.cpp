// Tests of the location manager: the level counter (publication order, saving on every change
// and on disable, loading at creation and on enable), the template chosen for a level, the
// replacement of the location in play, and the pathfinding grid laid over the new location.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/nav/AstarPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/Spline.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/LocationTile.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using ::testing::HasSubstr;

// Runs the location manager against small locations registered as templates, a preferences store
// in a temporary folder and a real grid graph. A saved counter is read when the manager is
// created, the counter picks a template by remainder, and loading places that location under the
// manager and lays the grid over it. Saved values must therefore be written before the manager is
// made, while templates and pathfinding have to exist before a location is loaded. The grid
// arithmetic is also checked on its own, with plain numbers and no world.
constexpr int kObstacleLayer = 13;

// Registers a location template: `tiles` tiles with ground scale z `scaleZ`, the rail laid as
// the edit-time rebuild lays it (from -scaleZ), the root shifted along z by `rootZ`.
void RegisterTestLocation(const std::string& name, int tiles, float scaleZ, float rootZ) {
  // The function runs later, each time a location is created, so it copies its captured values
  // instead of referring to parameters that are gone by then.
  engine::Templates::Register(name, [=]() -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(name);
    // With a shift equal to the ground scale, a rail that starts at local -10 starts at world 0.
    root.transform().SetLocalPosition({0.0f, 0.0f, rootZ});
    auto& location = root.AddComponent<Location>();
    for (int i = 0; i < tiles; ++i) {
      engine::GameObject& tile = engine::GameObject::Create(fmt::format("Tile{}", i));
      tile.transform().SetParent(&root.transform(), false);
      engine::GameObject& ground = engine::GameObject::Create("Ground");
      ground.transform().SetParent(&tile.transform(), false);
      // The length is carried by the ground's scale and not by the tile, so the tile needs a
      // reference to its ground.
      ground.transform().SetLocalScale({5.0f, 1.0f, scaleZ});
      tile.AddComponent<LocationTile>().SetGround(&ground.transform());
    }
    engine::GameObject& rail = engine::GameObject::Create("Rail");
    rail.transform().SetParent(&root.transform(), false);
    location.SetSpline(&rail.AddComponent<engine::Spline>());
    // Comes last because it works on the tiles and the rail, which must already be attached.
    location.UpdateListTiles();
    return root;
  });
}

class LocationManagerTest : public engine::testing::TestWorld {
 protected:
  LocationManagerTest() : prefs("game-location") {}
  ~LocationManagerTest() override {
    // The manager saves when the world tears it down, so the world goes before the store.
    world.reset();
  }
  void SetUp() override {
    // The hubs are static, so a level or listener left by another test must be cleared before the
    // manager publishes its own.
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterTestLocation("LocTestA", 2, 10.0f, 10.0f);
    RegisterTestLocation("LocTestB", 3, 10.0f, 10.0f);
    RegisterTestLocation("LocTestC", 4, 10.0f, 10.0f);
  }
  void TearDown() override {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // The manager is created active, so it has read the saved counter before this returns. A test
  // that wants a certain saved level writes it first.
  LocationManager& MakeManager(std::vector<std::string> names = {"LocTestA", "LocTestB", "LocTestC"}) {
    auto& manager = engine::GameObject::Create("LocationManager").AddComponent<LocationManager>();
    std::vector<engine::TemplateRef> refs;
    for (auto& n : names) refs.emplace_back(std::move(n));
    manager.SetGameLevels(std::move(refs));
    return manager;
  }
  // The scene's pathfinding: one grid graph whose obstacles are on kObstacleLayer.
  engine::GridGraph& MakePathfinding() {
    auto& astar = engine::GameObject::Create("Pathfinding").AddComponent<engine::AstarPath>();
    engine::GridGraph& graph = astar.AddGridGraph();
    // The mask has one bit per layer, so only colliders on this layer block nodes during a scan.
    graph.SetObstacleMask(1u << kObstacleLayer);
    return graph;
  }

  engine::testing::TempPrefs prefs;
};

// --- the level counter ---

TEST_F(LocationManagerTest, ListenersSeeTheOldCounterWhileTheHubAlreadyHoldsTheNewOne) {
  LocationManager& manager = MakeManager();
  // Done before the listener is added, so the only event recorded is the change from 2 to 3.
  manager.SetCurrentLevel(2);
  std::vector<std::pair<int, int>> seen;  // (manager's counter, hub's level) during the event
  GameEvent::OnUpdateCurrentLevel.Add(
      [&](int) { seen.emplace_back(manager.CurrentLevel(), GameEvent::CurrentGameLevel()); });
  // The hub stores the level and raises the event before the manager takes the new value over, so
  // a listener can still compare old and new.
  manager.SetCurrentLevel(3);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 3}}));
  EXPECT_EQ(manager.CurrentLevel(), 3);
}

TEST_F(LocationManagerTest, EveryChangeOfTheCounterIsSavedAtOnce) {
  LocationManager& manager = MakeManager();
  manager.SetCurrentLevel(5);
  // The default of -1 is never a level here, so a missing entry cannot pass for a saved one.
  EXPECT_EQ(engine::Prefs::GetInt("JV_CurrentLevel", -1), 5);
  manager.CompleteLevel();
  EXPECT_EQ(engine::Prefs::GetInt("JV_CurrentLevel", -1), 6);
  // A second store on the same folder reads what was committed, as the next launch would.
  engine::PrefsStore reopened(prefs.dir);
  EXPECT_EQ(reopened.GetInt("JV_CurrentLevel", -1), 6);
}

TEST_F(LocationManagerTest, NewManagerStartsFromTheSavedCounter) {
  // Written before the manager exists, because the counter is read during its creation.
  engine::Prefs::SetInt("JV_CurrentLevel", 7);
  LocationManager& manager = MakeManager();
  EXPECT_EQ(manager.CurrentLevel(), 7);
  // Loading also publishes the level, so readers of the hub agree with the manager from the start.
  EXPECT_EQ(GameEvent::CurrentGameLevel(), 7);
}

// A tampered save can hold the largest level there is; completing it must not wrap the counter
// to a negative level (signed overflow).
TEST_F(LocationManagerTest, CompletingTheLargestSavedLevelKeepsIt) {
  engine::Prefs::SetInt("JV_CurrentLevel", std::numeric_limits<int>::max());
  LocationManager& manager = MakeManager();
  // Adding one would overflow here, so the counter has to stay where it is, and the saved value
  // with it.
  manager.CompleteLevel();
  EXPECT_EQ(manager.CurrentLevel(), std::numeric_limits<int>::max());
  EXPECT_EQ(engine::Prefs::GetInt("JV_CurrentLevel", -1), std::numeric_limits<int>::max());
}

TEST_F(LocationManagerTest, ANegativeSavedCounterStartsAtLevelZeroWithOneWarning) {
  engine::Prefs::SetInt("JV_CurrentLevel", -3);
  // The capture starts before the manager is made, since the warning is logged while it is being
  // created.
  engine::ScopedLogCapture log;
  LocationManager& manager = MakeManager();
  EXPECT_EQ(manager.CurrentLevel(), 0);
  // Stops the test when there is no warning, because the next line reads the first entry.
  ASSERT_EQ(log->Count(engine::LogLevel::Warning), 1);
  EXPECT_THAT(log->entries[0].text, HasSubstr("\"JV_CurrentLevel\" holds -3"));
  EXPECT_EQ(engine::Prefs::GetInt("JV_CurrentLevel", -1), 0) << "the counter in play is saved";
}

TEST_F(LocationManagerTest, FreshInstallStartsAtLevelZero) { EXPECT_EQ(MakeManager().CurrentLevel(), 0); }

TEST_F(LocationManagerTest, SavedCounterIsLoadedAtCreationEvenBeforeTheManagerIsEnabled) {
  // The first lobby entry may load a location before the manager's enable hook has run.
  engine::Prefs::SetInt("JV_CurrentLevel", 4);
  MakePathfinding();
  engine::GameObject& go = engine::GameObject::Create("LocationManager");
  go.SetActive(false);
  auto& manager = go.AddComponent<LocationManager>();
  manager.SetGameLevels(
      {engine::TemplateRef("LocTestA"), engine::TemplateRef("LocTestB"), engine::TemplateRef("LocTestC")});
  // With the component switched off, activating its object runs the creation hook but not the
  // enable hook, which separates the two loading moments.
  manager.SetEnabled(false);
  go.SetActive(true);  // creation hook only: the component stays disabled
  EXPECT_EQ(manager.CurrentLevel(), 4);
  // The saved 4 with 3 templates gives index 4 % 3 = 1, so the counter is already in use although
  // the component was never enabled.
  EXPECT_EQ(manager.LoadNextLevel().gameObject().Name(), "LocTestB");
}

TEST_F(LocationManagerTest, EnablingReloadsAndDisablingSavesTheCounter) {
  LocationManager& manager = MakeManager();
  manager.SetCurrentLevel(3);
  // Changes the store behind the manager's back. Disabling must overwrite the 99 with the 3 the
  // manager still holds.
  engine::Prefs::SetInt("JV_CurrentLevel", 99);
  manager.SetEnabled(false);
  EXPECT_EQ(engine::Prefs::GetInt("JV_CurrentLevel", -1), 3) << "disable writes the counter back";
  engine::Prefs::SetInt("JV_CurrentLevel", 8);
  // Enabling works the other way round: the stored 8 replaces the 3 in the manager.
  manager.SetEnabled(true);
  EXPECT_EQ(manager.CurrentLevel(), 8);
}

// --- which location ---

struct LevelCase {
  int level;
  const char* location;
};

class LocationManagerLevelTest : public LocationManagerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LocationManagerLevelTest, LevelPicksTemplateByModulo) {
  MakePathfinding();
  LocationManager& manager = MakeManager();
  manager.SetCurrentLevel(GetParam().level);
  // Asking for the location does not move the counter, so loading straight afterwards must give
  // the same template.
  EXPECT_EQ(manager.GetNextLocation().Name(), GetParam().location);
  Location& location = manager.LoadNextLevel();
  EXPECT_EQ(location.gameObject().Name(), GetParam().location);
  EXPECT_EQ(location.transform().Parent(), &manager.transform());
  EXPECT_EQ(manager.CurrentLocation(), &location);
}

// Level 3 is the first to wrap round, 3 % 3 = 0. For -1 the C++ remainder is -1, which is no valid
// index, so it has to be brought to -1 + 3 = 2, the last template.
INSTANTIATE_TEST_SUITE_P(
    LocationLevels, LocationManagerLevelTest,
    ::testing::Values(LevelCase{0, "LocTestA"}, LevelCase{1, "LocTestB"}, LevelCase{2, "LocTestC"},
                      LevelCase{3, "LocTestA"}, LevelCase{4, "LocTestB"},  // 3 templates, level 4: index 1
                      LevelCase{-1, "LocTestC"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Level {}", c.level); }));

TEST_F(LocationManagerTest, LoadingReplacesTheLocationInPlay) {
  MakePathfinding();
  LocationManager& manager = MakeManager();
  // A reference that turns false when the location is destroyed, so it can be tested after the
  // replacement.
  engine::Ref<Location> first(&manager.LoadNextLevel());
  // Loading alone does not advance the counter; without this call the second load would give the
  // first template again.
  manager.CompleteLevel();
  Location& second = manager.LoadNextLevel();
  // The old location is destroyed by the frame step; only then does the manager have a single
  // child.
  Step();
  EXPECT_FALSE(first) << "the previous location is destroyed";
  EXPECT_EQ(manager.transform().ChildCount(), 1);
  EXPECT_EQ(manager.CurrentLocation(), &second);
  EXPECT_EQ(second.gameObject().Name(), "LocTestB");
}

TEST_F(LocationManagerTest, NoTemplatesIsAnErrorNamingTheManager) {
  MakePathfinding();
  LocationManager& manager = MakeManager({});
  // Caught by hand to read the message, which must name both the component and the setter that was
  // not given any templates.
  try {
    manager.LoadNextLevel();
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("LocationManager"));
    EXPECT_THAT(e.what(), HasSubstr("SetGameLevels"));
  }
}

TEST_F(LocationManagerTest, NoPathfindingIsAnErrorThatKeepsTheLocationInPlay) {
  LocationManager& manager = MakeManager();
  EXPECT_THROW(manager.LoadNextLevel(), std::logic_error);
  // Pathfinding is checked before anything is built, so the failed load leaves no half-made
  // location behind.
  EXPECT_EQ(manager.transform().ChildCount(), 0);
  engine::GameObject& pathfinding = engine::GameObject::Create("Pathfinding");
  pathfinding.AddComponent<engine::AstarPath>().AddGridGraph();
  Location& location = manager.LoadNextLevel();
  // An inactive pathfinding object counts as none, so the second load fails just like the first.
  pathfinding.SetActive(false);
  EXPECT_THROW(manager.LoadNextLevel(), std::logic_error);
  // Gives a pending destruction the chance to happen; the old location must still be there
  // afterwards.
  Step();
  EXPECT_EQ(manager.CurrentLocation(), &location);
}

// --- the grid ---

TEST_F(LocationManagerTest, GridIsCentredAndSizedFromTheLocationAndScanned) {
  engine::GridGraph& graph = MakePathfinding();
  // An obstacle at world (0, 0, 100): the scan must see it.
  engine::GameObject& wall = engine::GameObject::Create("Wall");
  wall.SetLayer(kObstacleLayer);
  // The grid covers z 0 to 240 in nodes of 1, so 100.5 is the middle of a node, and a wall 0.5
  // deep stays within that row.
  wall.transform().SetPosition({0.0f, 0.0f, 100.5f});
  wall.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});

  LocationManager& manager = MakeManager({"LocTestC"});  // 4 tiles, z = 40
  // The scan is part of loading, so the wall has to be in place before this call.
  manager.LoadNextLevel();
  // 40 × (4 - 1) = 120 for the centre and twice that, 240, for the depth, so the grid starts at z
  // 0, where the rail does.
  EXPECT_EQ(graph.Center(), glm::vec3(0.0f, 0.0f, 120.0f)) << "z × (n − 1)";
  EXPECT_EQ(graph.Width(), 50);
  EXPECT_EQ(graph.Depth(), 240) << "2 × z × (n − 1)";
  EXPECT_FLOAT_EQ(graph.NodeSize(), 1.0f);
  const auto node = graph.NearestNode({0.0f, 0.0f, 100.5f});
  ASSERT_TRUE(node.has_value());
  EXPECT_FALSE(graph.IsWalkable(*node));
  EXPECT_TRUE(graph.IsWalkable({0, 0}));
}

TEST_F(LocationManagerTest, OneTileLocationGetsAGridAlongItsRail) {
  engine::GridGraph& graph = MakePathfinding();
  // With one tile the factor n - 1 is 0 and the formula gives no depth at all. The rail from -10
  // to 10 supplies 20 instead, around the same centre.
  RegisterTestLocation("LocTestOne", 1, 10.0f, 0.0f);  // rail from z -10 to 10
  MakeManager({"LocTestOne"}).LoadNextLevel();
  EXPECT_EQ(graph.Center(), glm::vec3(0.0f)) << "centred at z 0, as z × (n − 1) says";
  EXPECT_EQ(graph.Depth(), 20) << "the rail's length instead of the formula's 0";
  EXPECT_EQ(graph.Width(), 50);
}

// Plain inputs and the expected grid. A rail minimum above its maximum stands for a location
// without a rail.
struct GridCase {
  int sizeZ;
  int tiles;
  float railMin;
  float railMax;
  LocationGrid grid;
};

// Googletest finds this by argument type and uses it in failure messages instead of printing raw
// bytes.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << fmt::format("z {} × {} tiles, rail [{}, {}]", c.sizeZ, c.tiles, c.railMin, c.railMax);
}

class LocationGridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(LocationGridTest, GridKeepsTheFormulaWhereItHoldsTheRail) {
  const GridCase c = GetParam();
  EXPECT_EQ(GridForLocation(c.sizeZ, c.tiles, c.railMin, c.railMax), c.grid);
}

INSTANTIATE_TEST_SUITE_P(LocationGrids, LocationGridTest,
                         ::testing::Values(GridCase{40, 4, 0.0f, 80.0f, {120.0f, 240}},  // the formula holds the rail
                                           GridCase{170, 5, 0.0f, 340.0f, {680.0f, 1360}},  // a shipped-size location
                                           GridCase{12, 1, -12.0f, 12.0f, {0.0f, 24}},      // one tile: the rail alone
                                           GridCase{12, 1, 0.0f, 24.5f, {12.25f, 25}},      // rounded up to whole nodes
                                           GridCase{
                                               40, 4, -10.0f, 80.0f, {115.0f, 250}},    // rail starts before the grid
                                           GridCase{10, 2, 0.0f, 30.0f, {15.0f, 30}},   // rail runs past the grid's end
                                           GridCase{40, 4, 1.0f, 0.0f, {120.0f, 240}},  // no rail: the formula
                                           GridCase{0, 0, 1.0f, 0.0f, {0.0f, 0}}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Size {} tiles {} rail {} to {}", c.sizeZ, c.tiles, c.railMin, c.railMax);
                         }));  // nothing at all

}  // namespace

// Placed outside the unnamed namespace so that googletest can find it by the type's own namespace;
// static keeps it local to these tests.
static void PrintTo(const LocationGrid& grid, std::ostream* os) {
  *os << fmt::format("centre z {}, depth {}", grid.centerZ, grid.depth);
}

}  // namespace game
