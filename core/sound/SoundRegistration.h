// Registration of the sound manager's asset and effect types and of the start-up hooks (the
// manager is created before the first scene loads; the game kit's sound manager joins the
// loader's first-priority list). Depends on engine/core Resources and StartupHooks.
// Main thread only; idempotent, call before the first world boots.
#pragma once

namespace vorn {

// Registers SoundAsset, SoundManagerSettings, AudioMixerAsset and the Fade effect (types only).
void RegisterSoundTypes();
// RegisterSoundTypes, plus the before-scene-load hook that creates the sound manager and the
// game kit's subsystem-registration hook.
void RegisterSound();

}  // namespace vorn
