// EnemyManager: puts zombies into a running level and counts the enabled ones. Its spawn
// routine waits the start delay, then places a pooled zombie ahead of the train whenever the
// count is below the cap (which grows with the owned turrets when balancing is on), with a
// pooled spawn effect at its feet; it reports when the count drops to zero. Depends on
// MonoCache, PoolEnemy, PoolGameObject, Enemy, Location, GameSetting, UpgradeManager and the
// event hub. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "game/combat/PoolGameObject.h"
#include "game/flow/MonoCache.h"

namespace game {

class Enemy;
class GameSetting;
class Location;
class PoolEnemy;
class TrainController;
class UpgradeManager;

class EnemyManager : public MonoCache {
 public:
  // Spawn effects made at the manager's creation.
  static constexpr int kParticlePoolSize = 50;
  // Turret count at which the balanced cap reaches MaxZombie.
  static constexpr int kTurretsForFullCap = 24;

  // Raised whenever the live count is set to 0 or below.
  engine::Event<> OnDestroyAllEnemy;

  // The cap on enabled zombies: maxZombie, or with balancing the integer part of
  // 1 + (maxZombie - 1) × clamp(turrets / 24, 0, 1).
  [[nodiscard]] static int Cap(int maxZombie, bool enabledBalance, int countTurrets);
  // The cap now, from the tuning and the owned turrets (none without an upgrade manager).
  [[nodiscard]] int CurrentCap() const;

  // The location whose spawn points are used.
  void SetLocation(Location* location);
  // New zombies walk to the train's lead car.
  void SetPlayer(TrainController& controller);
  // Starts the spawn routine (start delay first); a routine already running is replaced, so a
  // second start never doubles the spawn rate.
  void StartSpawn();
  // Stops every routine of the manager; zombies already walking go on.
  void StopSpawn();
  // The routine StartSpawn runs.
  engine::Routine WaitSpawnEnemy();
  // One spawn step: a pooled zombie prepared and placed at a free point of the tile ahead,
  // with its spawn effect. Null (and nothing taken from the pool) when no point is free or
  // the cap is reached.
  Enemy* SpawnEnemy();

  // The number of enabled zombies.
  [[nodiscard]] int CurrentCountEnemy() const { return _currentCountEnemy; }
  // Stores the count; raises OnDestroyAllEnemy when it is 0 or below.
  void SetCurrentCountEnemy(int value);

  // Zombie pool events from the hub.
  void EventManagerOnOnSpawnEnemy(Enemy& enemy);
  void EventManagerOnOnDestroyEnemy(Enemy& enemy);

  // --- designer data (scene builders and tests) ---
  void SetPoolEnemy(PoolEnemy* pool);
  // The spawn effect template; it should hide itself when done (a ParticleController).
  void SetParticleSpawn(engine::TemplateRef effect) { _particleSpawn = std::move(effect); }
  // The tuning (the shipped "GameSetting" when none is set); read once, at creation.
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _setting = std::move(setting); }
  void SetUpgradeManager(UpgradeManager* manager);
  [[nodiscard]] PoolEnemy* Pool() const { return _poolEnemy.Get(); }
  [[nodiscard]] const std::optional<PoolGameObject>& PoolParticle() const { return _poolParticle; }

 protected:
  // Builds the waits and the spawn-effect pool.
  void Awake() override;
  // Registers, then follows the zombies' spawn and destroy events.
  void OnEnable() override;
  // Unregisters, then stops following them.
  void OnDisable() override;

 private:
  engine::Ref<PoolEnemy> _poolEnemy;
  engine::TemplateRef _particleSpawn;
  std::shared_ptr<GameSetting> _setting;
  engine::Ref<engine::Transform> _targetMoveEnemy;
  int _currentCountEnemy = 0;
  engine::Ref<UpgradeManager> _upgradeManager;
  engine::Ref<Location> _currentLocation;
  std::optional<PoolGameObject> _poolParticle;
  engine::WaitForSeconds _delay{0};
  engine::WaitForSeconds _delayStartSpawn{0};
  engine::Coroutine _spawnRoutine;
};

}  // namespace game
