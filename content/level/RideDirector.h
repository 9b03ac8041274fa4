// RideDirector: the level scene's stand-in for the game flow, also used by the benchmarks. At
// every ride start it loads the current location, spawns the train on its rail and has the
// upgrade manager build its saved cars and turrets, publishes the lobby and then the game state
// (which the cameras follow), gives the spawner the location and the train and starts it;
// turrets fight on their own. At the end of the rail it publishes the final fight, stops
// spawning and completes the level once no zombie is left (or after a bounded final fight),
// saving the wallet and the train, then moves on to the next location a few seconds later.
// Depends on the game layer and the level world. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "content/level/LevelWorld.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/PoolGameObject.h"

namespace game {
class EnemyManager;
class GameManager;
class GameSetting;
class Location;
class PlayerData;
class TrainController;
class UpgradeManager;
}  // namespace game

namespace content {

class RideDirector : public engine::Behaviour {
 public:
  // Longest final fight, in seconds: zombies that no turret can reach must not hold the ride.
  static constexpr float kFinalFightLimit = 12.0f;
  // Seconds between the level's completion and the next ride.
  static constexpr float kRestartDelay = 3.0f;

  // The world the director drives (from BuildLevelWorld).
  void SetWorld(LevelWorld world) { _world = std::move(world); }

  // Starts the ride in the current location now (Start does it on the first frame).
  void StartRide();
  // The train now riding, or null.
  [[nodiscard]] game::TrainController* Train() const { return _train.Get(); }
  // The location now in play, or null.
  [[nodiscard]] game::Location* CurrentLocation() const { return _location.Get(); }
  // A bullet from the director's own pool fired from `from` along `direction` (a rocket when
  // asked), for load scenarios that need shots without turrets.
  void Fire(const glm::vec3& from, const glm::vec3& direction, bool rocket);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnTrainComplete();
  void OnNoZombieLeft();
  void CompleteLevel();
  void EndRide();
  void StopListeningToSpawner();
  [[nodiscard]] game::GameManager& Manager() const;
  [[nodiscard]] game::EnemyManager& Spawner() const;
  [[nodiscard]] game::UpgradeManager& Upgrades() const;

  LevelWorld _world;
  std::shared_ptr<game::GameSetting> _setting;
  std::shared_ptr<game::PlayerData> _wallet;
  engine::Ref<game::Location> _location;
  engine::Ref<game::TrainController> _train;
  std::optional<game::PoolGameObject> _bullets;
  std::optional<game::PoolGameObject> _rockets;
  bool _riding = false;
  bool _listeningToSpawner = false;
  // Seconds left of the final fight; negative outside it.
  float _finalFightTimer = -1;
  float _restartTimer = -1;
};

// Adds a director driving the world to the active scene.
RideDirector& AddRideDirector(const LevelWorld& world);

}  // namespace content
