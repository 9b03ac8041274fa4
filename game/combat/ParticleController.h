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
  void SetParticleSystem(engine::ParticleSystem* particleSystem) { _particleSystem = particleSystem; }

 protected:
  // Takes the effect and makes it report its end to this object's components.
  void Awake() override;
  // Plays the effect.
  void OnEnable() override;
  // Deactivates the object.
  void OnParticleSystemStopped() override;

 private:
  engine::Ref<engine::ParticleSystem> _particleSystem;
};

}  // namespace game
