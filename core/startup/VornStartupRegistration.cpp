// Registration of the framework's start-up hooks with the engine. Main thread only.
// Depends on engine start-up hooks and the registering classes.
#include "core/startup/VornStartupRegistration.h"

#include "core/foundation/VornResourcesPerformanceLogger.h"
#include "core/startup/VornAdAnalytics.h"
#include "core/startup/VornGameCore.h"
#include "core/startup/VornMobile.h"
#include "engine/core/StartupHooks.h"

namespace vorn {

void RegisterFrameworkStartupHooks() {
  VornGameCore::RegisterStartupHooks();
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "VornMobile.SubsystemRegistration",
                                 &VornMobile::SubsystemRegistration);
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "VornAdAnalytics.SubsystemRegistration",
                                 &VornAdAnalytics::SubsystemRegistration);
  engine::StartupHooks::Register(engine::StartupPhase::AfterSceneLoad, "VornResourcesPerformanceLogger.AfterSceneLoad",
                                 &VornResourcesPerformanceLogger::AfterSceneLoad);
}

}  // namespace vorn
