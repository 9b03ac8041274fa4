// Backend: the set of platform facilities a run uses — renderer, input source, audio device
// and the window's events and frame pacing — chosen once at start: the desktop set (SDL2
// window, OpenGL 3.3 renderer, SDL2 audio and input) or the headless set (no window, no audio
// device; optionally the same OpenGL renderer off-screen for screenshots). Scene logic is the
// same under both; only drawing, sound output and device input differ.
// Depends on engine/core World, engine/render, engine/input, engine/audio. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/BackendError.h"
#include "engine/backend/FramePacer.h"
#include "engine/render/Screen.h"

namespace engine {

class World;

struct BackendOptions {
  // No window and no audio device; needs no display.
  bool headless = false;
  // Headless only: draw every frame through the OpenGL renderer off-screen when a context can
  // be had (SDL's off-screen driver over EGL), so screenshots show the scene.
  bool offscreenRendering = false;
  // Leave the input system's scripted source in place (a scripted player drives the game); the
  // window still handles closing, focus and fullscreen.
  bool scriptedInput = false;
  std::string title = "railwarden";
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool vsync = true;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // "desktop" or "headless".
  [[nodiscard]] virtual std::string_view Name() const = 0;
  // True when a window shows the game (the demo ad network shows its card then).
  [[nodiscard]] virtual bool Windowed() const = 0;
  // Installs this set's renderer, input source and audio device into the world and sets the
  // screen size. Call once, after the world is made and before its first frame.
  virtual void Install(World& world) = 0;
  // Handles the window's events (close → World::RequestQuit, focus → application pause,
  // resize, F11 / Alt+Enter fullscreen) and queues device input for the next frame. Call
  // before every World::Step.
  virtual void PumpEvents(World& world) = 0;
  // Sleeps until the next frame is due at the application's target frame rate (60 when it
  // asks for the platform default).
  void WaitForNextFrame();

 protected:
  FramePacer _pacer;
};

// The desktop set, or the headless one when options.headless. A desktop without a usable
// display or OpenGL is a BackendError whose message says to use --headless or xvfb-run.
[[nodiscard]] std::unique_ptr<Backend> CreateBackend(const BackendOptions& options);

// Writes the current world's last frame as a PNG, replacing the file atomically; a runtime
// error when the renderer has no frame yet or the file cannot be written.
void SaveScreenshot(const std::string& path);

}  // namespace engine
