// Tests of the shipped location templates: each has its rail as built, start and end markers
// on it, walkable tiles with spawn points, and a pathfinding grid that covers the rail once the
// location manager loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "content/level/Layers.h"
#include "content/level/LocationTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/nav/AstarPath.h"
#include "engine/spline/Spline.h"
#include "game/flow/GameEvent.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/LocationTile.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

// Loads a shipped location through the location manager, as the game does, and checks that its
// parts agree. The parameter is the level index given to the manager; the rail, markers and tiles
// are then read from the location that comes back, and the grid from the active pathfinder.
class LocationTemplateTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<int> {
 protected:
  LocationTemplateTest() : prefs("location-templates") {
    content::RegisterLocationTemplates();
    game::GameEvent::ResetForTests();
  }
  ~LocationTemplateTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
  }

  engine::testing::TempPrefs prefs;
};

TEST_P(LocationTemplateTest, RailMarkersTilesAndGridFitTogether) {
  // The graph is added before the location loads and gets no size here, so the extent measured
  // further down is what loading gave it.
  engine::GameObject::Create("Pathfinding").AddComponent<engine::AstarPath>().AddGridGraph();
  auto& manager = engine::GameObject::Create("LocationManager").AddComponent<game::LocationManager>();
  manager.SetGameLevels(
      {engine::TemplateRef("Location1"), engine::TemplateRef("Location2"), engine::TemplateRef("Location3")});
  // The index has to be set before the load, since LoadNextLevel takes no argument that says which
  // location is meant.
  manager.SetCurrentLevel(GetParam());
  game::Location& location = manager.LoadNextLevel();

  engine::Spline* rail = location.CurrentSpline();
  ASSERT_NE(rail, nullptr);
  // At about 6 units a second, 320 units take some 53 seconds and 370 about 62.
  EXPECT_GT(rail->Length(), 320.0f) << "about a minute at the shipped train speed";
  EXPECT_LT(rail->Length(), 370.0f);
  // Both markers are distances along the rail, so they must lie between 0 and its length, with the
  // start strictly before the end.
  EXPECT_GE(location.StartLevel(), 0.0f);
  EXPECT_LT(location.StartLevel(), location.EndLevel());
  EXPECT_LE(location.EndLevel(), rail->Length());
  ASSERT_GE(location.SizeLocation(), 2);
  for (const auto& tile : location.Tiles()) {
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->PointSpawnEnemies().empty());
    ASSERT_NE(tile->Ground(), nullptr);
    EXPECT_EQ(tile->Ground()->gameObject().Layer(), content::kLayerGround);
  }

  const engine::GridGraph& grid = engine::AstarPath::Active()->Graph(0);
  // Half the depth in nodes times the node size, either side of the centre: centre 100, depth 200
  // and node size 1 would cover z from 0 to 200.
  const float minZ = grid.Center().z - 0.5f * static_cast<float>(grid.Depth()) * grid.NodeSize();
  const float maxZ = grid.Center().z + 0.5f * static_cast<float>(grid.Depth()) * grid.NodeSize();
  for (float d = 0.0f; d <= rail->Length(); d += 5.0f) {
    const float z = rail->Sample(d).position.z;
    // The small tolerance lets a rail that ends right on the grid's border pass despite float
    // rounding.
    EXPECT_GE(z, minZ - 1e-3f) << "rail at distance " << d;
    EXPECT_LE(z, maxZ + 1e-3f) << "rail at distance " << d;
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLocations, LocationTemplateTest, ::testing::Values(0, 1, 2),
                         ::railwarden::testing::NameCasesBy([](int index) {
                           // This is the raw index, so the case names run from 0 to 2 while the
                           // template names run from 1 to 3.
                           return fmt::format("Location {}", index);
                         }));

}  // namespace
