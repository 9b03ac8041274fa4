// Registration of the sound manager's asset and effect types and of its start-up hook
// (the manager is created before the first scene loads). Depends on engine/core Resources
// and StartupHooks. Main thread only; idempotent, call before the first world boots.
#pragma once

namespace vorn {

// Registers SoundAsset, SoundManagerSettings, AudioMixerAsset and the Fade effect (types only).
void RegisterSoundTypes();
// RegisterSoundTypes, plus the before-scene-load hook that creates the sound manager.
void RegisterSound();

}  // namespace vorn
