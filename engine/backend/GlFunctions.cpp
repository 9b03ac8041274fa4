// GlFunctions: the pointers and their resolution through SDL_GL_GetProcAddress. Depends on
// SdlLibrary and BackendError. Main thread only.
#include "engine/backend/GlFunctions.h"

#include <fmt/format.h>

#include "engine/backend/BackendError.h"
#include "engine/backend/SdlLibrary.h"

namespace engine {

#define RAILWARDEN_GL_DEFINE(type, name) type name = nullptr;
RAILWARDEN_GL_FUNCTIONS(RAILWARDEN_GL_DEFINE)
#undef RAILWARDEN_GL_DEFINE

void LoadGlFunctions() {
  const SdlFunctions& sdl = Sdl();
  auto resolve = [&](const char* name) {
    void* address = sdl.GL_GetProcAddress(name);
    if (address == nullptr)
      throw BackendError(fmt::format("the OpenGL driver has no {}; install libgl1-mesa-dri or pass --headless", name));
    return address;
  };
#define RAILWARDEN_GL_RESOLVE(type, name) name = reinterpret_cast<type>(resolve(#name));
  RAILWARDEN_GL_FUNCTIONS(RAILWARDEN_GL_RESOLVE)
#undef RAILWARDEN_GL_RESOLVE
}

}  // namespace engine
