// Registration of the default UX's types and hooks. Depends on the sound, user-settings and
// default-UX classes. Main thread only.
#include "core/ux/VOrnDefaultUxRegistration.h"

#include "core/settings/VornUserGameSettingsSo.h"
#include "core/settings/VornUsesGameSettings.h"
#include "core/sound/SoundRegistration.h"
#include "core/ux/VOrnDefaultUx.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"

namespace vorn {

// Registers the default UX's asset types and start-up hooks, with each function guarded by its own
// static flag so that a repeated call returns at once. The full registration runs the types-only
// one first, so the two may be called in either order.
void RegisterDefaultUxTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSoundTypes();
  engine::Resources::RegisterType<VOrnDefaultUxSettings>();
  engine::Resources::RegisterType<VornUserGameSettingsSo>();
}

void RegisterDefaultUx() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDefaultUxTypes();
  RegisterSound();
  // Registering only stores the callback under its phase and name; the user-settings and UX code
  // runs later, when start-up reaches that phase.
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "VornUsesGameSettings",
                                 [] { VornUsesGameSettings::SubsystemRegistration(); });
  engine::StartupHooks::Register(engine::StartupPhase::BeforeSceneLoad, "VOrnDefaultUx",
                                 [] { VOrnDefaultUx::SubsystemRegistration(); });
}

}  // namespace vorn
