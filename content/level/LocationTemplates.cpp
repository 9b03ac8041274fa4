// Location templates: each level's tiles (a ground box with its collider, spawn points, a few
// side blocks and destructible props), its rail laid by Location::UpdateListTiles and its start
// and end markers.
// Depends on game/world, engine/render, engine/physics, engine/spline. Main thread only.
#include "content/level/LocationTemplates.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "content/level/PropTemplates.h"
#include "content/level/RailTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/spline/Spline.h"
#include "game/world/Location.h"
#include "game/world/LocationTile.h"
#include "game/world/PointLevel.h"
#include "game/world/PointSpawnEnemy.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;

// At ground scale 1 a tile is 10 wide (so its half-width is scale x × 5) and 2 long (so the rail,
// twice the summed scale z, runs the length of the tiles).
constexpr glm::vec3 kGroundMeshSize{10.0f, 1.0f, 2.0f};
// The ground's scale x: 50 wide, the width of the pathfinding grid.
constexpr float kGroundScaleX = 5.0f;
// Where the train starts and how far before the rail's end it stops.
constexpr float kStartDistance = 20.0f;
constexpr float kEndMargin = 10.0f;

struct SpawnSpot {
  float side;   // distance from the rail, negative to the left
  float along;  // fraction of the tile's length, 0 at its near edge
  float delay;  // seconds the point waits after each use
};

struct LocationLook {
  std::string name;
  int tiles;
  int tileScaleZ;
  engine::AnimationCurve curveRail;
  float heightCurve;
  Color ground;
  Color groundAlternate;
  Color block;
  std::vector<SpawnSpot> spots;
};

std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor(color);
  return material;
}

GameObject& Child(const std::string& name, engine::Transform& parent, const glm::vec3& position) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(position);
  return go;
}

GameObject& Block(const std::string& name, engine::Transform& parent, const glm::vec3& position, const glm::vec3& scale,
                  const std::shared_ptr<engine::Material>& material) {
  GameObject& go = engine::CreatePrimitive(engine::PrimitiveType::Box, name);
  go.SetLayer(kLayerGround);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalScale(scale);
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// The rail's sideways offset where it passes the location-local z (its nearest node).
float RailXAt(const engine::Spline& rail, float z) {
  float x = 0.0f;
  float best = INFINITY;
  for (const engine::SplineNode& node : rail.Nodes()) {
    const float d = std::abs(node.position.z - z);
    if (d < best) {
      best = d;
      x = node.position.x;
    }
  }
  return x;
}

// One tile centred at location-local z `centerZ`: the ground (its scale sizes the tile; the box
// collider is what ragdolls and coins land on) and a surface box showing it.
game::LocationTile& Tile(const LocationLook& look, int index, engine::Transform& root, float centerZ) {
  GameObject& tileObject = Child(fmt::format("Tile{}", index), root, {0.0f, 0.0f, centerZ});
  auto& tile = tileObject.AddComponent<game::LocationTile>();

  GameObject& ground = Child("Ground", tileObject.transform(), {0.0f, -0.5f, 0.0f});
  ground.SetLayer(kLayerGround);
  ground.transform().SetLocalScale({kGroundScaleX, 1.0f, static_cast<float>(look.tileScaleZ)});
  ground.AddComponent<engine::BoxCollider>().SetSize(kGroundMeshSize);
  const Color& color = index % 2 == 0 ? look.ground : look.groundAlternate;
  Block("Surface", ground.transform(), {0.0f, 0.0f, 0.0f}, kGroundMeshSize,
        Paint(fmt::format("{} Ground {}", look.name, index), color));
  tile.SetGround(&ground.transform());
  return tile;
}

void SpawnPoints(const LocationLook& look, game::LocationTile& tile, const engine::Spline& rail, float centerZ) {
  const float length = static_cast<float>(2 * look.tileScaleZ);
  int n = 0;
  for (const SpawnSpot& spot : look.spots) {
    const float z = -length * 0.5f + spot.along * length;
    const float x = RailXAt(rail, centerZ + z) + spot.side;
    GameObject& go = Child(fmt::format("SpawnPoint{}", n++), tile.transform(), {x, 0.0f, z});
    auto& point = go.AddComponent<game::PointSpawnEnemy>();
    point.SetDelaySpawnEnemy(spot.delay);
    point.SetRandomRadius(2.0f);
    tile.AddPointSpawnEnemy(point);
  }
}

// Side blocks at the tile's outer edges, so the ride shows its pace; no collider, so they never
// block the zombies' grid.
void SideBlocks(const LocationLook& look, engine::Transform& tile, int index) {
  const auto material = Paint(fmt::format("{} Block", look.name), look.block);
  const float quarter = static_cast<float>(look.tileScaleZ) * 0.5f;
  for (int k = 0; k < 2; ++k) {
    const float side = (k == 0 ? -1.0f : 1.0f) * 23.0f;
    const float z = (index + k) % 2 == 0 ? -quarter : quarter;
    Block(fmt::format("SideBlock{}", k), tile, {side, 0.75f, z}, {2.0f, 1.5f + 0.5f * static_cast<float>(k), 2.5f},
          material);
  }
}

// Destructible props on each tile: a crate barricade across the rail half-way along, which the
// train drives through, and a fence and a stack of barrels beside the rail (sides alternating
// from tile to tile), between the rail and the zombies' spawn points, where stray shots hit them.
void Props(engine::Transform& tile, const engine::Spline& rail, int tileScaleZ, float centerZ, int index) {
  const float length = static_cast<float>(2 * tileScaleZ);
  const float side = index % 2 == 0 ? 1.0f : -1.0f;
  const auto place = [&](PropKind kind, float along, float offset, float yaw) {
    const float z = -length * 0.5f + along * length;
    GameObject& prop = BuildProp(kind);
    prop.transform().SetParent(&tile, false);
    prop.transform().SetLocalPosition({RailXAt(rail, centerZ + z) + offset, 0.0f, z});
    prop.transform().SetLocalRotation(engine::Euler(0.0f, yaw, 0.0f));
  };
  // The barricade stands across the rail, the fence runs along it.
  place(PropKind::Crates, 0.5f, 0.0f, 0.0f);
  place(PropKind::Fence, 0.25f, 5.0f * side, 90.0f);
  place(PropKind::Barrels, 0.75f, -5.5f * side, 0.0f);
}

GameObject& BuildLocation(const LocationLook& look) {
  GameObject& rootObject = GameObject::Create(look.name);
  auto& location = rootObject.AddComponent<game::Location>();
  location.SetCurveRail(look.curveRail);
  location.SetHeightCurve(look.heightCurve);
  const float s0 = static_cast<float>(look.tileScaleZ);
  // The rail starts at -s0 in the location; shifting the root by s0 puts that start at the
  // manager's origin, inside the pathfinding grid the manager lays from z 0.
  rootObject.transform().SetLocalPosition({0.0f, 0.0f, s0});

  std::vector<std::pair<game::LocationTile*, float>> tiles;
  for (int i = 0; i < look.tiles; ++i) {
    // Tile i spans [2 s i - s, 2 s i + s] in the location, the first starting where the rail does.
    const float centerZ = static_cast<float>(2 * look.tileScaleZ * i);
    tiles.emplace_back(&Tile(look, i, rootObject.transform(), centerZ), centerZ);
  }

  GameObject& railObject = Child("Rail", rootObject.transform(), {0.0f, 0.0f, 0.0f});
  auto& rail = railObject.AddComponent<engine::Spline>();
  location.SetSpline(&rail);
  location.UpdateListTiles();
  LayTrack(rail);

  for (int i = 0; i < look.tiles; ++i) {
    SpawnPoints(look, *tiles[static_cast<std::size_t>(i)].first, rail, tiles[static_cast<std::size_t>(i)].second);
    SideBlocks(look, tiles[static_cast<std::size_t>(i)].first->transform(), i);
    Props(tiles[static_cast<std::size_t>(i)].first->transform(), rail, look.tileScaleZ,
          tiles[static_cast<std::size_t>(i)].second, i);
  }

  const auto marker = [&rail](const char* name, float distance) -> game::PointLevel& {
    GameObject& go = Child(name, rail.transform(), {0.0f, 0.0f, 0.0f});
    auto& point = go.AddComponent<game::PointLevel>();
    point.SetSpline(&rail);
    point.SetCurrentProgress(distance);
    point.SnapToRail();
    return point;
  };
  location.SetPointStartLevel(&marker("PointStartLevel", kStartDistance));
  location.SetPointEndLevel(&marker("PointEndLevel", rail.Length() - kEndMargin));
  return rootObject;
}

// Four points per tile, two on each side of the rail, staggered along it.
std::vector<SpawnSpot> Spots(float nearSide, float farSide, float delayA, float delayB) {
  return {{-nearSide, 0.3f, delayA}, {nearSide, 0.55f, delayB}, {-farSide, 0.8f, delayB}, {farSide, 0.1f, delayA}};
}

LocationLook Location1() {
  // Green fields with one gentle bend.
  return {.name = "Location1",
          .tiles = 5,
          .tileScaleZ = 34,
          .curveRail = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f),
          .heightCurve = 6.0f,
          .ground = Color{0.36f, 0.62f, 0.30f, 1.0f},
          .groundAlternate = Color{0.32f, 0.57f, 0.27f, 1.0f},
          .block = Color{0.45f, 0.33f, 0.22f, 1.0f},
          .spots = Spots(9.0f, 14.0f, 2.0f, 2.5f)};
}

LocationLook Location2() {
  // Desert sand with an S-shaped rail.
  return {.name = "Location2",
          .tiles = 4,
          .tileScaleZ = 42,
          .curveRail = engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f},
                                              {0.25f, 1.0f, 0.0f, 0.0f},
                                              {0.75f, -1.0f, 0.0f, 0.0f},
                                              {1.0f, 0.0f, 0.0f, 0.0f}},
          .heightCurve = 7.0f,
          .ground = Color{0.86f, 0.74f, 0.48f, 1.0f},
          .groundAlternate = Color{0.82f, 0.69f, 0.43f, 1.0f},
          .block = Color{0.62f, 0.42f, 0.26f, 1.0f},
          .spots = Spots(10.0f, 15.0f, 1.5f, 3.0f)};
}

LocationLook Location3() {
  // Ash-grey wasteland with a wandering rail.
  return {
      .name = "Location3",
      .tiles = 6,
      .tileScaleZ = 28,
      .curveRail =
          engine::AnimationCurve{
              {0.0f, -0.5f, 0.0f, 0.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {0.6f, -1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 0.0f}},
      .heightCurve = 5.0f,
      .ground = Color{0.48f, 0.47f, 0.50f, 1.0f},
      .groundAlternate = Color{0.43f, 0.42f, 0.45f, 1.0f},
      .block = Color{0.55f, 0.20f, 0.16f, 1.0f},
      .spots = Spots(8.0f, 13.0f, 1.8f, 2.4f)};
}

}  // namespace

void RegisterLocationTemplates() {
  engine::Templates::Register("Location1", []() -> GameObject& { return BuildLocation(Location1()); });
  engine::Templates::Register("Location2", []() -> GameObject& { return BuildLocation(Location2()); });
  engine::Templates::Register("Location3", []() -> GameObject& { return BuildLocation(Location3()); });
}

}  // namespace content
