// SdlLibrary: loading libSDL2 and resolving its functions. Depends on SharedLibrary and
// BackendError. Any thread (a function-local static guards the load).
#include "engine/backend/SdlLibrary.h"

#include "engine/backend/BackendError.h"
#include "engine/services/SharedLibrary.h"

namespace engine {
namespace {

SdlFunctions Load() {
  try {
    const SharedLibrary lib =
        SharedLibrary::Open("libSDL2-2.0.so.0", "libsdl2-2.0-0", "the game window, its sound and off-screen drawing");
    SdlFunctions sdl;
#define RAILWARDEN_SDL_RESOLVE(name) sdl.name = lib.Function<decltype(sdl.name)>("SDL_" #name);
    RAILWARDEN_SDL_FUNCTIONS(RAILWARDEN_SDL_RESOLVE)
#undef RAILWARDEN_SDL_RESOLVE
    return sdl;
  } catch (const SharedLibraryError& e) {
    throw BackendError(e.what());
  }
}

}  // namespace

const SdlFunctions& Sdl() {
  // A failed load throws out of the initialisation, so the next call tries again.
  static const SdlFunctions sdl = Load();
  return sdl;
}

}  // namespace engine
