// Location: the root of a location template — its tiles along +z, its rail and the start and
// end markers on it. Answers which tile lies ahead of the train and picks ready spawn points
// there; rebuilds its tile list and rail at edit time. Depends on LocationTile,
// PointSpawnEnemy, PointLevel, TrainController, Enemy, engine/spline Spline, engine/math
// AnimationCurve. Main thread only.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/spline/Spline.h"

namespace game {

class Enemy;
class LocationTile;
class PointLevel;
class PointSpawnEnemy;
class TrainController;

class Location : public engine::Behaviour {
 public:
  // The rail, or null when none is set.
  [[nodiscard]] engine::Spline* CurrentSpline() const { return _spline.Get(); }
  // Where the train starts: the start marker's distance; std::logic_error without a marker.
  [[nodiscard]] float StartLevel() const;
  // Where the level's ride ends: the end marker's distance; std::logic_error without a marker.
  [[nodiscard]] float EndLevel() const;
  // Number of tiles.
  [[nodiscard]] int SizeLocation() const { return static_cast<int>(_tiles.size()); }

  // (x, 0, z): x from the last tile's ground scale x times 5, z the sum of the grounds' scale z,
  // each truncated to an integer; (0, 0, 0) without tiles. A tile without ground is a logic error.
  [[nodiscard]] glm::ivec3 SizeGrind() const;
  // The tile one segment ahead of the train (segment = rail length / tiles), clamped to the
  // last; null without a train, a lead car or tiles. Without a rail, std::logic_error.
  [[nodiscard]] LocationTile* GetCurrentTile() const;
  // A uniformly random ready spawn point of the current tile, or null when there is none.
  [[nodiscard]] PointSpawnEnemy* GetFreePoint() const;
  // Whether GetFreePoint finds a point.
  [[nodiscard]] bool HaveSpawnEnemy() const { return GetFreePoint() != nullptr; }
  // Places the zombie at a fresh random ready point; does nothing when there is none.
  void SpawnEnemy(Enemy& enemy);
  // Stores the train in play.
  void InitPlayer(TrainController& controller);
  // The train in play, or null.
  [[nodiscard]] TrainController* CurrentPlayer() const { return _currentPlayer.Get(); }

  // Edit time: rebuilds the tile list from the direct children carrying a LocationTile, in
  // child order, then rebuilds the rail (see CalculateSpline).
  void UpdateListTiles();
  // Edit time: appends the rail's nodes — one at (0, 0, -s0) with s0 the first ground's scale z,
  // then (2 × SizeGrind().z) / StepSpline() more, StepSpline() apart along z, shifted sideways by
  // CurveRail() at i / count times HeightCurve(). It does not clear the rail (UpdateListTiles
  // does). No rail or no tiles is a logic error saying what to add.
  void CalculateSpline();

  // --- designer data (template builders and tests) ---
  // The rail (a Spline, usually on a child of the location).
  void SetSpline(engine::Spline* spline) { _spline = engine::Ref<engine::Spline>(spline); }
  // The tiles in order along the rail.
  [[nodiscard]] const std::vector<engine::Ref<LocationTile>>& Tiles() const { return _tiles; }
  // Appends a tile (UpdateListTiles rebuilds the list from the children instead).
  void AddTile(LocationTile& tile);
  // The markers of the train's start and of the end of the level's ride.
  void SetPointStartLevel(PointLevel* point);
  void SetPointEndLevel(PointLevel* point);
  [[nodiscard]] PointLevel* PointStartLevel() const { return _pointStartLevel.Get(); }
  [[nodiscard]] PointLevel* PointEndLevel() const { return _pointEndLevel.Get(); }
  // Spacing of the rail's nodes along z; must be positive for CalculateSpline.
  void SetStepSpline(int step) { _stepSpline = step; }
  [[nodiscard]] int StepSpline() const { return _stepSpline; }
  // Sideways shape of the rail over its length (0 to 1).
  void SetCurveRail(engine::AnimationCurve curve) { _curveRail = std::move(curve); }
  [[nodiscard]] const engine::AnimationCurve& CurveRail() const { return _curveRail; }
  // Scale of the sideways offset.
  void SetHeightCurve(float height) { _heightCurve = height; }
  [[nodiscard]] float HeightCurve() const { return _heightCurve; }

 private:
  [[nodiscard]] engine::Spline& RequireSpline(const char* operation) const;
  [[nodiscard]] const PointLevel& RequirePoint(const engine::Ref<PointLevel>& point, const char* which) const;

  engine::Ref<engine::Spline> _spline;
  std::vector<engine::Ref<LocationTile>> _tiles;
  engine::Ref<PointLevel> _pointStartLevel;
  engine::Ref<PointLevel> _pointEndLevel;
  int _stepSpline = 5;
  engine::AnimationCurve _curveRail;
  float _heightCurve = 0;
  engine::Ref<TrainController> _currentPlayer;
};

}  // namespace game
