// Registration of the default UX, user settings and sound manager: their asset types, and
// their start-up hooks (user settings at subsystem registration; the default-UX core and the
// sound manager before the first scene loads). Depends on engine/core Resources and
// StartupHooks. Main thread only; idempotent, call before the first world boots.
#pragma once

namespace vorn {

// The asset and effect types only (tests that build their own worlds).
void RegisterDefaultUxTypes();
// The types and the start-up hooks.
void RegisterDefaultUx();

}  // namespace vorn
