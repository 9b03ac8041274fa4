// PoolBullet: the bullet pool of a turret level. Depends on Bullet and engine/core Templates.
// Main thread only.
#include "game/combat/PoolBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/combat/Bullet.h"

namespace game {

// A request arriving earlier is still served, since GetFreeBullet grows the pool itself; this
// batch is then added on top.
void PoolBullet::Start() {
  for (int i = 0; i < _startSizeBullet; ++i) CreateBullet();
}

void PoolBullet::OnDestroy() {
  // Reads the flag as it is now, so it must not change once bullets exist.
  if (!_bulletsAtSceneRoot) return;
  for (const auto& entry : _pool) {
    if (Bullet* bullet = entry.Get()) engine::Destroy(bullet->gameObject());
  }
}

Bullet& PoolBullet::CreateBullet() {
  auto& bullet = engine::InstantiateAs<Bullet>(_prefab, _bulletsAtSceneRoot ? nullptr : &transform(), false);
  bullet.gameObject().SetActive(false);
  _pool.emplace_back(&bullet);
  return bullet;
}

// A bullet becomes free again just by being deactivated. With two bullets both active, a third
// request appends a third.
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
