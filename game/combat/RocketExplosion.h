// RocketExplosion: plays the explosion sound and shows a pooled explosion effect wherever a
// rocket hits a living target. Owns the effect pool. Depends on the event hub, Bullet,
// PoolGameObject and core/sound SoundAsset. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "game/combat/PoolGameObject.h"

namespace vorn {
class SoundAsset;
}

namespace game {

class Bullet;

class RocketExplosion : public engine::Behaviour {
 public:
  // Effects made when the component is created.
  static constexpr int kPoolSize = 20;
  // Name of the shipped explosion sound, loaded when none is set.
  static constexpr const char* kDefaultSound = "Sounds/SoundExplosion";

  // Listener of EventManager::OnCollisionBullet: rockets only, sound at a random pitch in
  // [0.8, 1.1], then an effect at the rocket's position.
  void EventManagerOnOnCollisionBullet(Bullet& obj);

  // --- designer data (template builders and tests), set before creation ---
  // The explosion effect template.
  void SetParticleExplosion(engine::TemplateRef prefab) { _particleExplosion = std::move(prefab); }
  // The explosion sound (the shipped one when none is set by Awake).
  void SetSoundExplosion(std::shared_ptr<vorn::SoundAsset> sound) { _soundExplosion = std::move(sound); }

  // The effect pool (null before creation).
  [[nodiscard]] const PoolGameObject* Pool() const { return _poolGameObject.get(); }
  // The explosion sound in use.
  [[nodiscard]] const std::shared_ptr<vorn::SoundAsset>& SoundExplosion() const { return _soundExplosion; }

 protected:
  // Makes the effect pool under this object.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::TemplateRef _particleExplosion;
  std::shared_ptr<vorn::SoundAsset> _soundExplosion;
  std::unique_ptr<PoolGameObject> _poolGameObject;
};

}  // namespace game
