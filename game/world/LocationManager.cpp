// LocationManager: the level counter and its save, and loading a location with its
// pathfinding grid. Depends on Location, GameEvent, engine/core Templates and Prefs,
// engine/nav AstarPath. Main thread only.
#include "game/world/LocationManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/AstarPath.h"
#include "engine/spline/Spline.h"
#include "game/flow/GameEvent.h"
#include "game/world/Location.h"

namespace game {
namespace {

// Rail samples closer than this to the grid's edge count as inside (float noise of the
// world transform).
constexpr float kRailTolerance = 1e-3f;

// The world z range of a rail, sampled every unit of length; false (and the bounds left
// alone) when it has no nodes.
bool RailZRange(const engine::Spline* rail, float& minZ, float& maxZ) {
  if (rail == nullptr || rail->NodeCount() == 0) return false;
  minZ = maxZ = rail->Sample(0.0f).position.z;
  const float length = rail->Length();
  for (float d = 1.0f;; d += 1.0f) {
    const float z = rail->Sample(std::min(d, length)).position.z;
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
    if (d >= length) break;
  }
  return true;
}

}  // namespace

LocationGrid GridForLocation(int sizeZ, int tiles, float railMinZ, float railMaxZ) {
  const int span = sizeZ * (tiles - 1);
  const LocationGrid part{static_cast<float>(span), std::max(0, 2 * span)};
  if (railMinZ > railMaxZ) return part;
  const float lo = part.centerZ - static_cast<float>(part.depth) * 0.5f;
  const float hi = part.centerZ + static_cast<float>(part.depth) * 0.5f;
  if (part.depth > 0 && lo <= railMinZ + kRailTolerance && railMaxZ - kRailTolerance <= hi) return part;
  // A grid of no depth (one tile) contributes no span of its own: the rail alone decides.
  const float from = part.depth > 0 ? std::min(lo, railMinZ) : railMinZ;
  const float to = part.depth > 0 ? std::max(hi, railMaxZ) : railMaxZ;
  return {(from + to) * 0.5f, static_cast<int>(std::ceil(to - from - kRailTolerance))};
}

void LocationManager::SetCurrentLevel(int value) {
  GameEvent::UpdateCurrentLevel(value);
  _currentLevel = value;
  engine::Prefs::SetInt(kCurrentLevelKey, _currentLevel);
}

std::size_t LocationManager::TemplateIndex() const {
  if (_gameLevels.empty())
    throw std::logic_error(fmt::format("LocationManager '{}' has no location templates; add them with SetGameLevels",
                                       gameObject().Name()));
  const auto count = static_cast<long long>(_gameLevels.size());
  // Guarded modulo: a negative counter still names a template.
  return static_cast<std::size_t>(((_currentLevel % count) + count) % count);
}

const engine::TemplateRef& LocationManager::GetNextLocation() const { return _gameLevels[TemplateIndex()]; }

Location& LocationManager::LoadNextLevel() {
  const engine::TemplateRef& next = GetNextLocation();
  // Checked before anything changes, so a scene without pathfinding keeps its location.
  engine::AstarPath* astar = engine::AstarPath::Active();
  if (astar == nullptr || astar->GraphCount() == 0)
    throw std::logic_error(fmt::format(
        "LocationManager '{}' needs an enabled engine::AstarPath with a grid graph in the scene to load a location",
        gameObject().Name()));

  if (Location* previous = _currentLocation.Get()) engine::Destroy(previous->gameObject());
  _currentLocation = {};
  engine::GameObject& root = engine::Instantiate(next, &transform());
  Location* location = root.GetComponent<Location>();
  if (location == nullptr)
    throw std::logic_error(fmt::format("location template '{}' has no Location on its root; add one", next.Name()));
  _currentLocation = engine::Ref<Location>(location);

  const glm::ivec3 size = location->SizeGrind();
  float railMin = 1.0f;
  float railMax = 0.0f;
  // Left as an empty range (min above max) when the location has no rail.
  RailZRange(location->CurrentSpline(), railMin, railMax);
  const LocationGrid grid = GridForLocation(size.z, location->SizeLocation(), railMin, railMax);

  engine::GridGraph& graph = astar->Graph(0);
  graph.SetCenter(glm::vec3(0.0f, 0.0f, grid.centerZ));
  graph.SetDimensions(kGridWidth, grid.depth, kGridNodeSize);
  astar->Scan();
  return *location;
}

void LocationManager::LoadSavedLevel() {
  // The counter only counts up from 0: a negative one is not a level the player reached.
  SetCurrentLevel(engine::Prefs::GetInt(kCurrentLevelKey, 0, 0, std::numeric_limits<int>::max()));
}

void LocationManager::Awake() { LoadSavedLevel(); }

void LocationManager::OnEnable() { LoadSavedLevel(); }

void LocationManager::OnDisable() { engine::Prefs::SetInt(kCurrentLevelKey, _currentLevel); }

}  // namespace game
