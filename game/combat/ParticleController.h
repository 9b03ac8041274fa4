// ParticleController: on a pooled effect object, plays the effect whenever the object is
// activated and deactivates the object once the effect has stopped, which hands it back to
// its pool. Depends on engine/render ParticleSystem. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class ParticleController : public engine::Behaviour {
 public:
  // The effect to drive; when left empty the object's own particle system is taken at creation.
  void SetParticleSystem(engine::ParticleSystem* particleSystem) { _particleSystem = AsBehaviour(particleSystem); }

 protected:
  // Takes the effect and makes it report its end to this object's components.
  void Awake() override;
  // Plays the effect.
  void OnEnable() override;
  // Deactivates the object.
  void OnParticleSystemStopped() override;

 private:
  // Held as a Behaviour: ParticleSystem::IsAlive (particles left) hides Object::IsAlive, which
  // the handle's constructor asks, so a handle made from a stopped system would come out empty.
  static engine::Behaviour* AsBehaviour(engine::ParticleSystem* particleSystem) { return particleSystem; }
  [[nodiscard]] engine::ParticleSystem* Effect() const {
    return static_cast<engine::ParticleSystem*>(_particleSystem.Get());
  }

  engine::Ref<engine::Behaviour> _particleSystem;
};

}  // namespace game
