// Bullet: life, contacts and hits. Depends on the event hub, ITarget, engine/core Time and
// engine/physics Collider and Collision. Main thread only.
#include "game/combat/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/combat/ITarget.h"
#include "game/flow/EventManager.h"

namespace game {

void Bullet::Shot(glm::vec3 direction) {
  _directionMove = direction;
  timeLife = kTimeLifeShot;
}

void Bullet::Hit(ITarget& target) {
  if (target.HaveLife()) {
    target.Damage(*this);
    EventManager::CollisionBullet(*this);
  }
  // Used up either way, so one bullet hurts at most one target.
  gameObject().SetActive(false);
}

void Bullet::OnTriggerEnter(engine::Collider& other) { HitObject(other.gameObject()); }

void Bullet::OnCollisionEnter(const engine::Collision& collision) { HitObject(collision.gameObject()); }

void Bullet::HitObject(engine::GameObject& other) {
  // A contact can still arrive in the step that used the bullet up: it must not hit twice.
  if (!gameObject().ActiveSelf()) return;
  if (ITarget* target = other.GetComponent<ITarget>()) Hit(*target);
}

void Bullet::OnEnable() {
  MonoCache::OnEnable();
  EventManager::SpawnBullet(*this);
}

void Bullet::OnDisable() {
  MonoCache::OnDisable();
  EventManager::DestroyBullet(*this);
}

void Bullet::GlobalUpdate() {
  // The movement jobs take the same amount again, so an unspent bullet lasts half its life.
  timeLife -= engine::Time::SmoothDeltaTime();
  if (timeLife <= 0) gameObject().SetActive(false);
}

}  // namespace game
