// AudioListener: registration with the world's audio system. Main thread only.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnEnable() { World::Current().System<AudioSystem>().Register(*this); }

void AudioListener::OnDisable() {
  if (auto* system = World::Current().FindSystem<AudioSystem>()) system->Unregister(*this);
}

}  // namespace engine
