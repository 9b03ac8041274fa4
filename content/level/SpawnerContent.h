// SpawnerContent: the zombie spawner of the level — the spawn-effect template and the
// EnemyManager with its zombie pool. Depends on game/combat EnemyManager and PoolEnemy,
// engine/render particles. Main thread only.
#pragma once

namespace game {
class EnemyManager;
}  // namespace game

namespace content {

// Registers "ZombieSpawnEffect", a puff of dust that hides itself when done.
void RegisterSpawnEffectTemplate();
// Builds the spawner into the active scene: a pool of "Zombie" and the manager with the
// shipped tuning and the spawn effect. The templates must be registered.
game::EnemyManager& BuildEnemySpawner();

}  // namespace content
