// LocationTile: one tile of a location — its ground, whose local scale sizes the tile, and the
// zombie spawn points standing on it. Depends on PointSpawnEnemy, engine/core Transform.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class PointSpawnEnemy;

class LocationTile : public engine::Behaviour {
 public:
  // The ground's transform, or null.
  [[nodiscard]] engine::Transform* Ground() const { return _ground.Get(); }
  // Sets the ground; its local scale sizes the tile.
  void SetGround(engine::Transform* ground) { _ground = engine::Ref<engine::Transform>(ground); }
  // The ground's transform; std::logic_error naming the tile when none is set.
  [[nodiscard]] engine::Transform& RequireGround() const;

  // The spawn points, in template order.
  [[nodiscard]] const std::vector<engine::Ref<PointSpawnEnemy>>& PointSpawnEnemies() const { return _pointSpawn; }
  // Appends a spawn point.
  void AddPointSpawnEnemy(PointSpawnEnemy& point);

  // Half the ground's width: its local scale x times 5 (the ground is 10 units across at scale 1).
  [[nodiscard]] float SizeGroundX() const;
  // The ground's local scale z.
  [[nodiscard]] float SizeGroundZ() const;

 private:
  engine::Ref<engine::Transform> _ground;
  std::vector<engine::Ref<PointSpawnEnemy>> _pointSpawn;
};

}  // namespace game
