// SdlVideo and GlWindow: SDL's video subsystem (desktop driver or the off-screen EGL one)
// and a window with an OpenGL 3.3 core context on it. Shared handles, so the renderer and
// the backend that made them can both keep them alive until the last one is done.
// Depends on SdlLibrary and GlFunctions. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

class SdlVideo {
 public:
  enum class Driver {
    Desktop,    // the display's driver (X11 or Wayland); needs a display
    Offscreen,  // SDL's off-screen driver over EGL: GL without any display
  };
  // Starts the video subsystem; no display (for Desktop) or no driver is a BackendError
  // whose message says to run in a desktop session, under xvfb-run, or with --headless.
  [[nodiscard]] static std::shared_ptr<SdlVideo> Open(Driver driver);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // The name SDL gives the driver in use ("x11", "offscreen", ...).
  [[nodiscard]] const std::string& DriverName() const { return _driver; }

 private:
  SdlVideo() = default;
  std::string _driver;
};

struct GlWindowOptions {
  std::string title = "railwarden";
  int width = 1280;
  int height = 720;
  bool hidden = false;  // off-screen rendering: never shown
  bool vsync = true;
};

class GlWindow {
 public:
  // Opens the window and its context and makes the context current; failure is a BackendError.
  [[nodiscard]] static std::shared_ptr<GlWindow> Create(std::shared_ptr<SdlVideo> video,
                                                        const GlWindowOptions& options);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // SDL's id of the window, to match window events.
  [[nodiscard]] uint32_t WindowId() const;
  // Size of the drawing surface in pixels.
  [[nodiscard]] glm::ivec2 DrawableSize() const;
  void MakeCurrent();
  // Shows the back buffer.
  void Swap();
  [[nodiscard]] bool VsyncEnabled() const { return _vsync; }
  // Switches between a window and desktop-sized fullscreen.
  void ToggleFullscreen();
  [[nodiscard]] bool Fullscreen() const;
  // "renderer, GL version" of the context, for the log.
  [[nodiscard]] const std::string& Description() const { return _description; }

 private:
  GlWindow() = default;
  std::shared_ptr<SdlVideo> _video;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _vsync = false;
  std::string _description;
};

}  // namespace engine
