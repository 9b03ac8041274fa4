// The framework's own start-up hooks (game core, mobile and ad kits, resource timer), registered
// with the engine's phases in one call. Depends on VornGameCore, VornMobile, VornAdAnalytics.
// Main thread only; once per process, before the first world boots.
#pragma once

namespace vorn {

// Registers the game core's five phase hooks, then the kits' subsystem-registration hooks and
// the resource timer's after-load hook (which installs nothing).
void RegisterFrameworkStartupHooks();

}  // namespace vorn
