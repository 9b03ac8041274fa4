// Registration of the settings and UI framework's asset types and start-up hooks (remote
// settings and UI manager at subsystem registration). Depends on engine/core Resources and
// StartupHooks. Main thread only; idempotent, call before the first world boots.
#pragma once

namespace vorn {

// Registers the asset types (game settings, UI manager settings, window groups, windows) and
// the subsystem-registration hooks of the remote settings and the UI manager, once per process.
void RegisterSettingsTypes();

}  // namespace vorn
