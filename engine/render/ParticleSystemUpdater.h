// ParticleSystemUpdater: advances every enabled particle system once per frame in the update
// phase (after the per-frame hooks). Depends on engine/core WorldSystem. Main thread only.
#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class ParticleSystem;

class ParticleSystemUpdater : public WorldSystem {
 public:
  void OnUpdate() override;
  // Called by particle systems in OnEnable / OnDisable.
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);

 private:
  std::vector<ParticleSystem*> _systems;
};

}  // namespace engine
