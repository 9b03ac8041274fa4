// LocationTile: the ground's sizes and the spawn point list. Depends on PointSpawnEnemy.
// Main thread only.
#include "game/world/LocationTile.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/world/PointSpawnEnemy.h"

namespace game {

engine::Transform& LocationTile::RequireGround() const {
  engine::Transform* ground = _ground.Get();
  if (ground == nullptr)
    throw std::logic_error(
        fmt::format("LocationTile '{}' has no ground; give it one with SetGround", gameObject().Name()));
  return *ground;
}

void LocationTile::AddPointSpawnEnemy(PointSpawnEnemy& point) { _pointSpawn.emplace_back(&point); }

float LocationTile::SizeGroundX() const { return RequireGround().LocalScale().x * 5.0f; }

float LocationTile::SizeGroundZ() const { return RequireGround().LocalScale().z; }

}  // namespace game
