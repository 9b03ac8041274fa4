// SdlLibrary: the functions of SDL2 that the backend calls, resolved from libSDL2 when a window,
// the off-screen driver or the audio device is first wanted. A headless run never loads SDL2,
// nor the display, sound and codec libraries that SDL2 itself links, and a machine without SDL2
// can still run headless. Depends on SDL2's headers and engine/services SharedLibrary.
// Main thread (the first call may come from any thread; loading is locked).
#pragma once

#include <SDL.h>

namespace engine {

// X(name) for each SDL_name the engine calls.
// clang-format off
#define RAILWARDEN_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice)               \
  X(CreateWindow)                   \
  X(DestroyWindow)                  \
  X(GL_CreateContext)               \
  X(GL_DeleteContext)               \
  X(GL_GetCurrentWindow)            \
  X(GL_GetDrawableSize)             \
  X(GL_GetProcAddress)              \
  X(GL_MakeCurrent)                 \
  X(GL_ResetAttributes)             \
  X(GL_SetAttribute)                \
  X(GL_SetSwapInterval)             \
  X(GL_SwapWindow)                  \
  X(GetCurrentAudioDriver)          \
  X(GetCurrentVideoDriver)          \
  X(GetError)                       \
  X(GetScancodeName)                \
  X(GetWindowFlags)                 \
  X(GetWindowFromID)                \
  X(GetWindowID)                    \
  X(GetWindowSize)                  \
  X(InitSubSystem)                  \
  X(LogSetOutputFunction)           \
  X(OpenAudioDevice)                \
  X(PauseAudioDevice)               \
  X(PollEvent)                      \
  X(PushEvent)                      \
  X(Quit)                           \
  X(QuitSubSystem)                  \
  X(SetHint)                        \
  X(SetWindowFullscreen)            \
  X(WasInit)
// clang-format on

// SDL_name is reached as Sdl().name.
struct SdlFunctions {
#define RAILWARDEN_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  RAILWARDEN_SDL_FUNCTIONS(RAILWARDEN_SDL_POINTER)
#undef RAILWARDEN_SDL_POINTER
};

// The loaded library's functions; the first call loads it. A library that cannot be loaded (or
// lacks one of the functions) is a BackendError naming it and the package to install.
[[nodiscard]] const SdlFunctions& Sdl();

}  // namespace engine
