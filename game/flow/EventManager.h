// EventManager: the game's static hub of zombie and bullet events (appearing, disappearing,
// hitting). Depends on engine/core Event. Main thread only.
#pragma once

#include "engine/core/Event.h"

namespace game {

class Enemy;
class Bullet;

class EventManager {
 public:
  EventManager() = delete;

  // A zombie became active.
  static inline engine::Event<Enemy&> OnSpawnEnemy;
  // A zombie became inactive.
  static inline engine::Event<Enemy&> OnDestroyEnemy;
  // A bullet became active.
  static inline engine::Event<Bullet&> OnSpawnBullet;
  // A bullet became inactive.
  static inline engine::Event<Bullet&> OnDestroyBullet;
  // A bullet hit a target.
  static inline engine::Event<Bullet&> OnCollisionBullet;

  static void SpawnEnemy(Enemy& enemyMove) { OnSpawnEnemy.Invoke(enemyMove); }
  static void DestroyEnemy(Enemy& enemyMove) { OnDestroyEnemy.Invoke(enemyMove); }
  static void SpawnBullet(Bullet& bullet) { OnSpawnBullet.Invoke(bullet); }
  static void DestroyBullet(Bullet& bullet) { OnDestroyBullet.Invoke(bullet); }
  static void CollisionBullet(Bullet& bullet) { OnCollisionBullet.Invoke(bullet); }

  // Clears every listener, so each test starts from a fresh run.
  static void ResetForTests() {
    OnSpawnEnemy.Clear();
    OnDestroyEnemy.Clear();
    OnSpawnBullet.Clear();
    OnDestroyBullet.Clear();
    OnCollisionBullet.Clear();
  }
};

}  // namespace game
