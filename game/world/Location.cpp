// Location: tile lookup ahead of the train, spawn point choice and the edit-time rebuild of the
// tile list and rail. Depends on LocationTile, PointSpawnEnemy, PointLevel, TrainController,
// RailCar, game/flow ExtensionList. Main thread only.
#include "game/world/Location.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flow/ExtensionList.h"
#include "game/world/LocationTile.h"
#include "game/world/PointLevel.h"
#include "game/world/PointSpawnEnemy.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"

namespace game {

// Finds the tile just ahead of the train and places enemies at its spawn points, and at edit time
// rebuilds the tile list and lays the rail along it. Tile lookup divides the rail's length evenly
// by the number of tiles, so list order must follow the rail. Spawning runs from GetCurrentTile
// through GetFreePoint to SpawnEnemy, and a null at either step means no spawn. The Require
// helpers turn a missing rail or marker into an error naming this object.
engine::Spline& Location::RequireSpline(const char* operation) const {
  engine::Spline* rail = _spline.Get();
  if (rail == nullptr)
    throw std::logic_error(
        fmt::format("Location '{}' has no rail for {}; give it one with SetSpline", gameObject().Name(), operation));
  return *rail;
}

// The marker name goes into the message twice: "Start" also yields the setter name
// SetPointStartLevel.
const PointLevel& Location::RequirePoint(const engine::Ref<PointLevel>& point, const char* which) const {
  const PointLevel* marker = point.Get();
  if (marker == nullptr)
    throw std::logic_error(fmt::format("Location '{}' has no {} marker; give it a PointLevel with SetPoint{}Level",
                                       gameObject().Name(), which, which));
  return *marker;
}

float Location::StartLevel() const { return RequirePoint(_pointStartLevel, "Start").CurrentProgress(); }

float Location::EndLevel() const { return RequirePoint(_pointEndLevel, "End").CurrentProgress(); }

// z adds up the ground scales of the live tiles, each cut to a whole number before adding; x is
// taken from the last live tile.
glm::ivec3 Location::SizeGrind() const {
  int x = 0;
  int z = 0;
  for (const engine::Ref<LocationTile>& tile : _tiles) {
    if (!tile) continue;
    const glm::vec3& scale = tile->RequireGround().LocalScale();
    x = static_cast<int>(scale.x * 5.0f);
    z += static_cast<int>(scale.z);
  }
  return {x, 0, z};
}

LocationTile* Location::GetCurrentTile() const {
  const TrainController* train = _currentPlayer.Get();
  // A train without a live lead car has no position, so nothing lies ahead of it.
  if (train == nullptr || train->Cars().empty() || !train->Cars().front()) return nullptr;
  if (_tiles.empty()) return nullptr;
  const float count = static_cast<float>(_tiles.size());
  const float segment = RequireSpline("GetCurrentTile").Length() / count;
  // One segment ahead of the train, so zombies appear in front of it. Clamped in float so a
  // zero-length rail (an infinite or NaN quotient) still lands on a tile.
  float index = std::trunc(train->CurrentPosition() / segment) + 1.0f;
  // The negated test also catches NaN, for which every comparison is false; a plain index < 0
  // would let it through to the cast.
  if (!(index >= 0.0f)) index = 0.0f;
  index = std::min(index, count - 1.0f);
  return _tiles[static_cast<std::size_t>(index)].Get();
}

PointSpawnEnemy* Location::GetFreePoint() const {
  const LocationTile* tile = GetCurrentTile();
  if (tile == nullptr) return nullptr;
  std::vector<PointSpawnEnemy*> ready;
  for (const engine::Ref<PointSpawnEnemy>& point : tile->PointSpawnEnemies())
    if (point && point->HaveCompleteDelay()) ready.push_back(point.Get());
  // Points still waiting out their delay were left out, so the list can be empty and must not
  // reach the random pick.
  if (ready.empty()) return nullptr;
  return ExtensionList::GetRandomItem(ready);
}

// With no free point the enemy is left as it is and the caller is not told.
void Location::SpawnEnemy(Enemy& enemy) {
  if (PointSpawnEnemy* point = GetFreePoint()) point->SetEnemy(enemy);
}

void Location::InitPlayer(TrainController& controller) { _currentPlayer = engine::Ref<TrainController>(&controller); }

void Location::AddTile(LocationTile& tile) { _tiles.emplace_back(&tile); }

void Location::SetPointStartLevel(PointLevel* point) { _pointStartLevel = engine::Ref<PointLevel>(point); }

void Location::SetPointEndLevel(PointLevel* point) { _pointEndLevel = engine::Ref<PointLevel>(point); }

void Location::UpdateListTiles() {
  // Fetched before the list is cleared, so a missing rail throws with the old tiles still in
  // place.
  engine::Spline& rail = RequireSpline("UpdateListTiles");
  _tiles.clear();
  const engine::Transform& root = transform();
  for (int i = 0; i < root.ChildCount(); ++i) {
    LocationTile* tile = root.GetChild(i).gameObject().GetComponent<LocationTile>();
    if (tile == nullptr) continue;
    const bool listed = std::any_of(_tiles.begin(), _tiles.end(),
                                    [tile](const engine::Ref<LocationTile>& t) { return t.Get() == tile; });
    if (!listed) _tiles.emplace_back(tile);
  }
  // CalculateSpline only appends nodes, so the old rail has to be emptied first.
  rail.RemoveAllNodes();
  CalculateSpline();
}

void Location::CalculateSpline() {
  engine::Spline& rail = RequireSpline("CalculateSpline");
  if (_tiles.empty() || !_tiles.front())
    throw std::logic_error(fmt::format(
        "Location '{}' has no tiles to lay a rail along; add LocationTile children and call UpdateListTiles",
        gameObject().Name()));
  if (_stepSpline <= 0)
    throw std::logic_error(fmt::format("Location '{}' has a rail step of {}; set a positive one with SetStepSpline",
                                       gameObject().Name(), _stepSpline));
  const float s0 = _tiles.front()->RequireGround().LocalScale().z;
  const glm::vec3 first(0.0f, 0.0f, -s0);
  rail.AddNode(first, first);
  // The rail covers twice the summed scale. Two tiles of scale 50 with a step of 5 give 200 / 5 =
  // 40 nodes after the first, running from z = -50 to -50 + 40 * 5 = 150.
  const int count = (2 * SizeGrind().z) / _stepSpline;
  if (count <= 0) return;
  float z = -s0;
  for (int i = 0; i < count; ++i) {
    z += static_cast<float>(_stepSpline);
    // The curve is sampled from 0 up to but not including 1; with 40 nodes the last sample is at
    // 39 / 40 = 0.975.
    const float v = _curveRail.Evaluate(static_cast<float>(i) / static_cast<float>(count));
    const glm::vec3 node(v * _heightCurve, 0.0f, z);
    rail.AddNode(node, node);
  }
}

}  // namespace game
