// TurretLevel: one level of a turret — its model, its muzzles, the bullet pool its shots come
// from and its shot sound (a solo copy per turret level once the turret is created). Plain
// record edited by the turret template. Depends on PoolBullet, SoundAsset, engine/core.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace vorn {
class SoundAsset;
}  // namespace vorn

namespace game {

class Bullet;
class PoolBullet;

struct TurretLevel {
  // The level's model, shown while the turret stands at this level.
  engine::Ref<engine::GameObject> _model;
  // The muzzles, used in turn; a level needs at least one.
  std::vector<engine::Ref<engine::Transform>> _pointSpawnBullet;
  // Where this level's shots come from; a level needs one.
  engine::Ref<PoolBullet> _poolBullet;
  // The shot sound (shared asset in the template, a solo copy after SetUp).
  std::shared_ptr<vorn::SoundAsset> _soundShot;

  [[nodiscard]] const std::vector<engine::Ref<engine::Transform>>& PointsSpawnBullet() const {
    return _pointSpawnBullet;
  }
  // Restarts the shot sound at a random pitch in [0.8, 1.1]; nothing without a sound.
  void PlaySound();
  // A free bullet of the level's pool.
  [[nodiscard]] Bullet& GetBullet();
  // Shows the model.
  void Enabled();
  // Hides the model.
  void Disabled();
  // Replaces the shot sound by a solo copy, so every level of every turret plays on its own
  // audio source.
  void SetUp();
};

}  // namespace game
