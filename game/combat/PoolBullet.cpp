// PoolBullet: the bullet pool of a turret level. Depends on Bullet and engine/core Templates.
// Main thread only.
#include "game/combat/PoolBullet.h"

#include "engine/core/GameObject.h"
#include "game/combat/Bullet.h"

namespace game {

void PoolBullet::Start() {
  for (int i = 0; i < _startSizeBullet; ++i) CreateBullet();
}

Bullet& PoolBullet::CreateBullet() {
  auto& bullet = engine::InstantiateAs<Bullet>(_prefab, &transform(), false);
  bullet.gameObject().SetActive(false);
  _pool.emplace_back(&bullet);
  return bullet;
}

Bullet& PoolBullet::GetFreeBullet() {
  for (const auto& entry : _pool) {
    Bullet* bullet = entry.Get();
    if (bullet != nullptr && !bullet->gameObject().ActiveSelf()) {
      bullet->gameObject().SetActive(true);
      return *bullet;
    }
  }
  Bullet& bullet = CreateBullet();
  bullet.gameObject().SetActive(true);
  return bullet;
}

}  // namespace game
