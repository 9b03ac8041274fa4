// RideDirector: the level scene's stand-in for the game flow, also used by the benchmarks. It
// loads the current location, builds a train of three cars on its rail and sets it moving,
// keeps zombies standing up ahead of the train, fires bullets and rockets at the nearest live
// zombie from the lead car, follows the train with the camera and moves on to the next
// location a few seconds after the end of the rail. Depends on the game layer and the level
// world. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "content/level/LevelWorld.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/PoolGameObject.h"

namespace game {
class Enemy;
class GameSetting;
class Location;
class PlayerData;
class TrainController;
}  // namespace game

namespace vorn {
class SoundAsset;
}  // namespace vorn

namespace content {

class RideDirector : public engine::Behaviour {
 public:
  // The world the director drives (from BuildLevelWorld).
  void SetWorld(LevelWorld world) { _world = std::move(world); }
  // Whether the lead car fires at zombies (on by default).
  void SetGunEnabled(bool enabled) { _gunEnabled = enabled; }

  // Starts the ride in the current location now (Start does it on the first frame).
  void StartRide();
  // The train now riding, or null.
  [[nodiscard]] game::TrainController* Train() const { return _train.Get(); }
  // The location now in play, or null.
  [[nodiscard]] game::Location* CurrentLocation() const { return _location.Get(); }
  // Takes an inactive zombie from the pool (a new one when all are busy), prepares it like the
  // spawner does and places it at a free spawn point of the tile ahead; false when no point
  // was free (the zombie stays inactive in the pool).
  bool SpawnZombie();
  // A bullet from the pool fired from `from` along `direction` (a rocket when asked).
  void Fire(const glm::vec3& from, const glm::vec3& direction, bool rocket);
  // The zombies made so far.
  [[nodiscard]] const game::PoolGameObject* Zombies() const { return _zombies ? &*_zombies : nullptr; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnTrainComplete();
  void FireAtNearest();
  void EndRide();

  LevelWorld _world;
  std::shared_ptr<game::GameSetting> _setting;
  std::shared_ptr<game::PlayerData> _wallet;
  std::shared_ptr<vorn::SoundAsset> _shotSound;
  engine::Ref<game::Location> _location;
  engine::Ref<game::TrainController> _train;
  std::optional<game::PoolGameObject> _zombies;
  std::optional<game::PoolGameObject> _bullets;
  std::optional<game::PoolGameObject> _rockets;
  bool _gunEnabled = true;
  bool _riding = false;
  float _spawnTimer = 0;
  float _gunTimer = 0;
  int _shots = 0;
  float _restartTimer = -1;
};

// Adds a director driving the world to the active scene.
RideDirector& AddRideDirector(const LevelWorld& world);

}  // namespace content
