// SdlVideo and GlWindow: SDL video start-up with a clear error for a missing display, and
// the window with its OpenGL 3.3 core context. Depends on SdlLibrary and GlFunctions.
// Main thread only.
#include "engine/backend/GlWindow.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/backend/BackendError.h"
#include "engine/backend/GlFunctions.h"
#include "engine/backend/SdlLibrary.h"

namespace engine {
namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

constexpr const char* kWhatToDo = "run it in a desktop session, under xvfb-run, or pass --headless";

std::set<std::string> LoadedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name != nullptr && *info->dlpi_name != '\0')
          static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// Keeps the libraries the GL driver loaded mapped until the process ends. Drivers are not made
// to be unloaded and loaded again (tests open many contexts), and leak checkers can only name
// — and so suppress — the driver's own allocations while its library is still mapped.
void PinLibrariesLoadedSince(const std::set<std::string>& before) {
  for (const std::string& name : LoadedLibraries()) {
    if (before.contains(name)) continue;
    // RTLD_NOLOAD takes a reference without loading anything; NODELETE makes it permanent.
    if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}

}  // namespace

std::shared_ptr<SdlVideo> SdlVideo::Open(Driver driver) {
  if (driver == Driver::Desktop && !EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    throw BackendError(fmt::format("no display to open the window on (DISPLAY is not set); {}", kWhatToDo));
  }
  if (driver == Driver::Offscreen) Sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // The game handles SIGINT/SIGTERM itself; SDL's handlers would turn them into quit events.
  Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#if defined(__SANITIZE_THREAD__)
  // Mesa is not instrumented, so the thread sanitizer cannot see the hand-offs between its own
  // rendering threads: sanitizer builds draw with llvmpipe on the calling thread instead.
  setenv("LP_NUM_THREADS", "0", 0);
#endif
  if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string reason = Sdl().GetError();
    if (driver == Driver::Offscreen) Sdl().SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    throw BackendError(driver == Driver::Desktop
                           ? fmt::format("cannot open the display ({}); {}", reason, kWhatToDo)
                           : fmt::format("no off-screen video driver ({}); install libegl-mesa0", reason));
  }
  std::shared_ptr<SdlVideo> video(new SdlVideo());
  const char* name = Sdl().GetCurrentVideoDriver();
  video->_driver = name != nullptr ? name : "unknown";
  return video;
}

SdlVideo::~SdlVideo() {
  Sdl().QuitSubSystem(SDL_INIT_VIDEO);
  if (Sdl().WasInit(SDL_INIT_EVERYTHING) == 0) Sdl().Quit();
}

std::shared_ptr<GlWindow> GlWindow::Create(std::shared_ptr<SdlVideo> video, const GlWindowOptions& options) {
  Sdl().GL_ResetAttributes();
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  Sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  Sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  const std::set<std::string> librariesBefore = LoadedLibraries();
  std::shared_ptr<GlWindow> w(new GlWindow());
  w->_video = std::move(video);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  w->_window = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  if (w->_window == nullptr) {
    throw BackendError(fmt::format("cannot open a window ({}); {}", Sdl().GetError(), kWhatToDo));
  }
  w->_context = Sdl().GL_CreateContext(w->_window);
  if (w->_context == nullptr) {
    throw BackendError(
        fmt::format("no OpenGL 3.3 core context ({}); install libgl1-mesa-dri or pass --headless", Sdl().GetError()));
  }
  Sdl().GL_MakeCurrent(w->_window, w->_context);
  PinLibrariesLoadedSince(librariesBefore);
  LoadGlFunctions();
  w->_vsync = options.vsync && !options.hidden && Sdl().GL_SetSwapInterval(1) == 0;
  if (!w->_vsync) Sdl().GL_SetSwapInterval(0);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  w->_description = fmt::format("{}, OpenGL {}", renderer ? renderer : "?", version ? version : "?");
  return w;
}

GlWindow::~GlWindow() {
  if (_context != nullptr) Sdl().GL_DeleteContext(_context);
  if (_window != nullptr) Sdl().DestroyWindow(_window);
}

uint32_t GlWindow::WindowId() const { return Sdl().GetWindowID(_window); }

glm::ivec2 GlWindow::DrawableSize() const {
  int w = 0, h = 0;
  Sdl().GL_GetDrawableSize(_window, &w, &h);
  return {w, h};
}

void GlWindow::MakeCurrent() { Sdl().GL_MakeCurrent(_window, _context); }

void GlWindow::Swap() { Sdl().GL_SwapWindow(_window); }

void GlWindow::ToggleFullscreen() {
  Sdl().SetWindowFullscreen(_window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool GlWindow::Fullscreen() const { return (Sdl().GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

}  // namespace engine
