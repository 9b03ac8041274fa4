// EnemyManager: the spawn routine, the cap and the live count. Depends on PoolEnemy, Enemy,
// EnemyMove, Location, GameSetting, UpgradeManager, EventManager and engine/core Random.
// Main thread only.
#include "game/combat/EnemyManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyMove.h"
#include "game/combat/EnemyState.h"
#include "game/combat/PoolEnemy.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameSetting.h"
#include "game/world/Location.h"
#include "game/world/PointSpawnEnemy.h"
#include "game/world/TrainController.h"

namespace game {

// Keeps a level supplied with zombies up to a cap that can grow with the number of turrets.
// StartSpawn runs a routine that repeatedly calls SpawnEnemy, which takes a zombie from the pool,
// resets it, places it and sends it towards the train's target car. The live count is not touched
// there: it follows the spawn and destroy events of EventManager, heard while this component is
// enabled. Location, pool and player have to be set before spawning can do its work.
int EnemyManager::Cap(int maxZombie, bool enabledBalance, int countTurrets) {
  if (!enabledBalance) return maxZombie;
  const float t = std::clamp(static_cast<float>(countTurrets) / static_cast<float>(kTurretsForFullCap), 0.0f, 1.0f);
  // The fraction is cut off: with maxZombie 10 and a quarter of the turrets needed, 1 + 9 * 0.25 =
  // 3.25 gives 3. No turrets give 1, so a balanced level still gets a zombie.
  return static_cast<int>(1.0f + static_cast<float>(maxZombie - 1) * t);
}

int EnemyManager::CurrentCap() const {
  if (!_setting) return 0;
  const UpgradeManager* upgrades = _upgradeManager.Get();
  return Cap(_setting->MaxZombie(), _setting->EnabledBalance(), upgrades != nullptr ? upgrades->CountTurrets() : 0);
}

void EnemyManager::SetPoolEnemy(PoolEnemy* pool) { _poolEnemy = engine::Ref<PoolEnemy>(pool); }

void EnemyManager::SetUpgradeManager(UpgradeManager* manager) {
  _upgradeManager = engine::Ref<UpgradeManager>(manager);
}

void EnemyManager::SetLocation(Location* location) { _currentLocation = engine::Ref<Location>(location); }

void EnemyManager::SetPlayer(TrainController& controller) {
  _targetMoveEnemy = engine::Ref<engine::Transform>(&controller.TargetRailCar());
}

void EnemyManager::Awake() {
  if (!_setting) _setting = engine::Resources::Load<GameSetting>("GameSetting");
  if (!_setting) throw std::logic_error("EnemyManager: the GameSetting asset is missing");
  // Both delays are read once here, and every later wait reuses them.
  _delay = engine::WaitForSeconds{_setting->DelaySpawnZombie()};
  _delayStartSpawn = engine::WaitForSeconds{_setting->DelaySpawnStartLevel()};
  // Without an effect template the spawns simply show none.
  if (_particleSpawn) _poolParticle.emplace(_particleSpawn, &transform(), kParticlePoolSize);
}

void EnemyManager::OnEnable() {
  MonoCache::OnEnable();
  EventManager::OnSpawnEnemy.Add(*this, &EnemyManager::EventManagerOnOnSpawnEnemy);
  EventManager::OnDestroyEnemy.Add(*this, &EnemyManager::EventManagerOnOnDestroyEnemy);
}

void EnemyManager::OnDisable() {
  MonoCache::OnDisable();
  EventManager::OnSpawnEnemy.Remove(*this, &EnemyManager::EventManagerOnOnSpawnEnemy);
  EventManager::OnDestroyEnemy.Remove(*this, &EnemyManager::EventManagerOnOnDestroyEnemy);
}

void EnemyManager::SetCurrentCountEnemy(int value) {
  _currentCountEnemy = value;
  // Raised whenever a change leaves the count at zero or below, which can also happen between two
  // spawns while the routine is still running.
  if (_currentCountEnemy <= 0) OnDestroyAllEnemy.Invoke();
}

void EnemyManager::EventManagerOnOnSpawnEnemy(Enemy& /*enemy*/) { SetCurrentCountEnemy(_currentCountEnemy + 1); }

void EnemyManager::EventManagerOnOnDestroyEnemy(Enemy& /*enemy*/) { SetCurrentCountEnemy(_currentCountEnemy - 1); }

void EnemyManager::StartSpawn() {
  // Without this stop a second call would leave two loops spawning side by side; the new routine
  // begins with the start delay again.
  if (!_spawnRoutine.IsDone()) StopCoroutine(_spawnRoutine);
  _spawnRoutine = StartCoroutine(WaitSpawnEnemy());
}

void EnemyManager::StopSpawn() { StopAllCoroutines(); }

Enemy* EnemyManager::SpawnEnemy() {
  Location* location = _currentLocation.Get();
  PoolEnemy* pool = _poolEnemy.Get();
  // The free point is checked before the pool is asked, so no zombie is taken out that could not
  // be placed.
  if (location == nullptr || pool == nullptr || location->GetFreePoint() == nullptr) return nullptr;
  if (_currentCountEnemy >= CurrentCap()) return nullptr;
  Enemy& enemy = pool->GetFreeEnemy();
  enemy.SetTarget(false);
  // A pooled zombie may still be Dead with no hit points; the state and the level together make it
  // a living target again.
  enemy.SetCurrentState(EnemyState::StandUp);
  enemy.SetLevel(engine::Random::Range(1, 6));
  // Placed before its target is set, so its first path starts where it stands, not where it
  // lay in the pool.
  location->SpawnEnemy(enemy);
  enemy.Move().SetTarget(_targetMoveEnemy.Get());
  if (_poolParticle) _poolParticle->GetFreeObject().transform().SetPosition(enemy.transform().Position());
  return &enemy;
}

engine::Routine EnemyManager::WaitSpawnEnemy() {
  co_yield _delayStartSpawn;
  while (true) {
    if (SpawnEnemy() == nullptr) {
      // A refused spawn is tried again on the next frame, so a freed place is filled without the
      // full delay; only a successful spawn waits for _delay. The loop has no end of its own and
      // runs until it is stopped.
      co_yield engine::NextFrame{};
      continue;
    }
    co_yield _delay;
  }
}

}  // namespace game
