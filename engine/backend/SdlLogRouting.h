// SdlLogRouting: sends what SDL and the sound library under it (ALSA) would print to the
// terminal into the engine's log instead, so a machine without a sound card shows the
// game's one "plays silent" line rather than a page of library noise. Depends on SDL2 and,
// when present, the ALSA library that SDL loads. Main thread; the routed messages may come
// from any thread.
#pragma once

namespace engine {

// Installs the routing (once per process; later calls do nothing). Call before SDL's audio
// subsystem starts: audio messages go to the log at debug level; SDL's other messages keep
// their weight (warnings and errors as warnings, the rest at debug).
void RouteSdlMessagesToLog();

}  // namespace engine
