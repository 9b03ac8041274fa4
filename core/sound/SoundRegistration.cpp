// Registration of the sound types and start-up hooks. Depends on the sound classes and
// engine/core. Main thread only.
#include "core/sound/SoundRegistration.h"

#include "core/sound/AudioMixerAsset.h"
#include "core/sound/Fade.h"
#include "core/sound/GameKitSoundManager.h"
#include "core/sound/SoundAsset.h"
#include "core/sound/SoundManager.h"
#include "core/sound/SoundManagerSettings.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"

namespace vorn {

// Both functions carry their own static flag, so a repeated call returns at once and nothing is
// registered twice. The full registration runs the types-only step first and then adds the two
// hooks. Because the flags are separate, a caller that has already registered the types alone
// still gets the hooks from a later full registration, without the types being registered again.
void RegisterSoundTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Resources::RegisterType<SoundAsset>();
  engine::Resources::RegisterType<SoundManagerSettings>();
  engine::Resources::RegisterType<AudioMixerAsset>();
  SoundEffect::RegisterType<Fade>();
}

void RegisterSound() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSoundTypes();
  engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "SoundManager",
                                 [] { SoundManager::Initialize(); });
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "GameKitSoundManager",
                                 [] { GameKitSoundManager::SubsystemRegistration(); });
}

}  // namespace vorn
