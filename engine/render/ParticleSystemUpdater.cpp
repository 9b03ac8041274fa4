// ParticleSystemUpdater: the per-frame step over a snapshot of the enabled systems, since a
// stop action may deactivate or destroy objects mid-walk. Depends on ParticleSystem,
// engine/core Time and Log. Main thread only.
#include "engine/render/ParticleSystemUpdater.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void ParticleSystemUpdater::Register(ParticleSystem& system) {
  if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end()) _systems.push_back(&system);
}

void ParticleSystemUpdater::Unregister(ParticleSystem& system) { std::erase(_systems, &system); }

void ParticleSystemUpdater::OnUpdate() {
  std::vector<Ref<ParticleSystem>> snapshot(_systems.begin(), _systems.end());
  const float dt = Time::DeltaTime();
  for (const auto& ref : snapshot) {
    ParticleSystem* ps = ref.Get();
    if (ps == nullptr || !ps->IsActiveAndEnabled()) continue;
    // One faulty effect (or stop callback) must not stop the others.
    try {
      ps->Simulate(dt);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace engine
