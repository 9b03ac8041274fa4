// LocationManager: the level scene's list of location templates and the saved level counter
// ("JV_CurrentLevel"); instantiates the current level's location at each lobby entry and
// sizes and rescans the pathfinding grid for it. Depends on Location, GameEvent, engine/core
// Templates and Prefs, engine/nav AstarPath. Main thread only.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace game {

class Location;

// Where LoadNextLevel puts the pathfinding grid: centre z and depth in nodes along z.
struct LocationGrid {
  float centerZ = 0;
  int depth = 0;
  friend bool operator==(const LocationGrid&, const LocationGrid&) = default;
};

// The grid for a location whose SizeGrind() z is `sizeZ`, with `tiles` tiles and a rail whose
// world z runs over [railMinZ, railMaxZ]: centre z × (tiles − 1) and depth 2 × z × (tiles − 1)
// when that span holds the whole rail, else the smallest span holding both that one and the
// rail. A span of no depth (one tile) counts for nothing: the grid is then the rail's own span,
// so a one-tile location whose rail runs from -z to z gets centre 0 and depth 2 × z. An empty
// rail range (railMinZ > railMaxZ: no rail) keeps the formula.
[[nodiscard]] LocationGrid GridForLocation(int sizeZ, int tiles, float railMinZ, float railMaxZ);

class LocationManager : public engine::Behaviour {
 public:
  // The saved key of the level counter.
  static constexpr const char* kCurrentLevelKey = "JV_CurrentLevel";
  // Nodes across the grid (x) and the size of one node.
  static constexpr int kGridWidth = 50;
  static constexpr float kGridNodeSize = 1.0f;

  // The 0-based level counter.
  [[nodiscard]] int CurrentLevel() const { return _currentLevel; }
  // Publishes the level (GameEvent::UpdateCurrentLevel: listeners still read the old
  // CurrentLevel here), then stores it, then saves it under "JV_CurrentLevel".
  void SetCurrentLevel(int value);
  // CurrentLevel + 1.
  void CompleteLevel() { SetCurrentLevel(LevelAfter(_currentLevel)); }
  // The level after `level`, held at the top of the int range, so a tampered save can never make
  // the counter wrap.
  [[nodiscard]] static int LevelAfter(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }

  // Destroys the location in play, instantiates the template of the current level (level modulo
  // the number of templates) under this object, sizes the active pathfinding setup's first grid
  // graph to it and scans. std::logic_error when there are no templates or no active setup with
  // a graph.
  Location& LoadNextLevel();
  // The template of the current level; std::logic_error when there are none.
  [[nodiscard]] const engine::TemplateRef& GetNextLocation() const;
  // The location in play, or null.
  [[nodiscard]] Location* CurrentLocation() const { return _currentLocation.Get(); }

  // The location templates in play order (scene data).
  void SetGameLevels(std::vector<engine::TemplateRef> levels) { _gameLevels = std::move(levels); }
  [[nodiscard]] const std::vector<engine::TemplateRef>& GameLevels() const { return _gameLevels; }

 protected:
  // Loads the saved counter, so a location loaded before this object is enabled uses it too.
  void Awake() override;
  // Loads the saved counter.
  void OnEnable() override;
  // Saves the counter.
  void OnDisable() override;

 private:
  void LoadSavedLevel();
  [[nodiscard]] std::size_t TemplateIndex() const;

  std::vector<engine::TemplateRef> _gameLevels;
  int _currentLevel = 0;
  engine::Ref<Location> _currentLocation;
};

}  // namespace game
