// Registration of the settings and UI asset types and of the start-up hooks that append the
// remote settings and the UI manager to the loader's first-priority list.
// Depends on engine/core Resources and StartupHooks. Main thread only.
#include "core/settings/VornSettingsRegistration.h"

#include "core/settings/VornGameSettingsCloud.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/ui/VornUiManager.h"
#include "core/ui/VornUiManagerSettings.h"
#include "core/ui/VornUiWindow.h"
#include "core/ui/VornUiWindowGroup.h"
#include "engine/core/Resources.h"
#include "engine/core/StartupHooks.h"

namespace vorn {

void RegisterSettingsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Resources::RegisterType<VornGameSettingsSo>();
  engine::Resources::RegisterType<VornUiManagerSettings>();
  engine::Resources::RegisterType<VornUiWindowGroup>();
  engine::Resources::RegisterType<VornUiWindow>();
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "VornGameSettingsCloud",
                                 [] { VornGameSettingsCloud::SubsystemRegistration(); });
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "VornUiManager",
                                 [] { VornUiManager::SubsystemRegistration(); });
}

}  // namespace vorn
