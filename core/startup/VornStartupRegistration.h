// The framework's own start-up hooks (game core, mobile and ad kits), registered with the
// engine's phases in one call. Depends on VornGameCore, VornMobile, VornAdAnalytics.
// Main thread only; once per process, before the first world boots.
#pragma once

namespace vorn {

// Registers the game core's five phase hooks, then the kits' subsystem-registration hooks.
void RegisterFrameworkStartupHooks();

}  // namespace vorn
