// RocketExplosion: the effect pool, the hub subscription and the rocket reaction. Depends on
// the event hub, Bullet, PoolGameObject, core/sound SoundAsset, engine/core Random and
// Resources. Main thread only.
#include "game/combat/RocketExplosion.h"

#include "core/sound/SoundAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/combat/Bullet.h"
#include "game/flow/EventManager.h"

namespace game {

namespace {
// Pitch range of the explosion sound, so repeated blasts do not sound identical.
constexpr float kMinPitch = 0.8f;
constexpr float kMaxPitch = 1.1f;
}  // namespace

void RocketExplosion::Awake() {
  if (!_soundExplosion) _soundExplosion = engine::Resources::Load<vorn::SoundAsset>(kDefaultSound);
  _poolGameObject = std::make_unique<PoolGameObject>(_particleExplosion, &transform(), kPoolSize);
}

void RocketExplosion::OnEnable() {
  EventManager::OnCollisionBullet.Add(*this, &RocketExplosion::EventManagerOnOnCollisionBullet);
}

void RocketExplosion::OnDisable() {
  EventManager::OnCollisionBullet.Remove(*this, &RocketExplosion::EventManagerOnOnCollisionBullet);
}

void RocketExplosion::EventManagerOnOnCollisionBullet(Bullet& obj) {
  if (obj.CurrentType() != Bullet::TypeBullet::RocketBullet) return;
  if (_soundExplosion) {
    // A sound that was never given a source (no sound manager) stays silent.
    if (engine::AudioSource* source = _soundExplosion->Source())
      source->SetPitch(engine::Random::Range(kMinPitch, kMaxPitch));
    _soundExplosion->Play();
  }
  engine::GameObject& effect = _poolGameObject->GetFreeObject();
  effect.transform().SetPosition(obj.transform().Position());
  effect.SetActive(true);
}

}  // namespace game
