// PoolBullet: the pool one turret level fires from — bullets made from a template under the
// pool's object, handed out first-inactive-first and never destroyed. Depends on Bullet and
// engine/core Templates. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace game {

class Bullet;

class PoolBullet : public engine::Behaviour {
 public:
  // The first bullet in list order whose object is inactive, activated; a new one when none is.
  Bullet& GetFreeBullet();
  // A new bullet under the pool's object, deactivated and appended to the pool.
  Bullet& CreateBullet();
  // Every bullet made so far, in creation order.
  [[nodiscard]] const std::vector<engine::Ref<Bullet>>& Bullets() const { return _pool; }

  // --- designer data ---
  // Bullets made before the pool's first frame.
  void SetStartSizeBullet(int count) { _startSizeBullet = count; }
  // The bullet template; its root must carry a Bullet.
  void SetPrefab(engine::TemplateRef prefab) { _prefab = std::move(prefab); }
  // Makes the bullets at the scene root instead of under the pool's object, so shots fly in
  // world space whatever the pool's object rides on; the pool still destroys them with itself.
  void SetBulletsAtSceneRoot(bool atRoot) { _bulletsAtSceneRoot = atRoot; }

 protected:
  // Warms the pool up with the start size.
  void Start() override;
  // Destroys the bullets made at the scene root (those under the pool's object go with it).
  void OnDestroy() override;

 private:
  int _startSizeBullet = 0;
  bool _bulletsAtSceneRoot = false;
  engine::TemplateRef _prefab;
  std::vector<engine::Ref<Bullet>> _pool;
};

}  // namespace game
