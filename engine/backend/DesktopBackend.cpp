// DesktopBackend: an SDL2 window with the OpenGL renderer, SDL2 audio fed by the engine's
// mixer, and SDL2 keyboard and mouse events as engine input. Window events are handled in
// PumpEvents, outside the world's frame, so pausing and quitting never happen mid-step.
// Depends on GlWindow, GlRenderBackend, SdlInput, SdlAudioDevice, Overlay, engine/render,
// engine/input, engine/audio, engine/services. Main thread only.

#include <set>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/backend/GlRenderBackend.h"
#include "engine/backend/GlWindow.h"
#include "engine/backend/Overlay.h"
#include "engine/backend/SdlAudioDevice.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

class DesktopBackend final : public Backend {
 public:
  explicit DesktopBackend(const BackendOptions& options) : _options(options) {
    auto video = SdlVideo::Open(SdlVideo::Driver::Desktop);
    _window = GlWindow::Create(video, {.title = options.title,
                                       .width = options.width,
                                       .height = options.height,
                                       .hidden = false,
                                       .vsync = options.vsync});
    Log::Info(fmt::format("window: {}x{} on {} ({}, vsync {})", options.width, options.height, video->DriverName(),
                          _window->Description(), _window->VsyncEnabled() ? "on" : "off"));
  }

  [[nodiscard]] std::string_view Name() const override { return "desktop"; }
  [[nodiscard]] bool Windowed() const override { return true; }

  void Install(World& world) override {
    ApplySurfaceSize();
    world.System<RenderWorld>().SetBackend(CreateGlRenderBackend(_window));
    if (!_options.scriptedInput) world.System<InputSystem>().SetSource(std::make_unique<SdlInputSource>(_queue));
    InstallAudio(world);
    // A window can show the demo ad network's card; whoever reinstalls the services later
    // passes LocalServicesOptions::windowed = Windowed() to keep it that way.
    if (auto* demo = dynamic_cast<DemoAdNetwork*>(&Services::Ads())) demo->SetWindowed(true);
  }

  void PumpEvents(World& world) override {
    SDL_Event e;
    while (Sdl().PollEvent(&e) != 0) Handle(world, e);
  }

 private:
  static void InstallAudio(World& world) {
    AudioSystem& audio = world.System<AudioSystem>();
    try {
      auto device = std::make_unique<SdlAudioDevice>();
      const std::string driver = device->DriverName();
      audio.SetDevice(std::move(device));
      Log::Info(fmt::format("audio: {} Hz stereo through {}", AudioSystem::kSampleRate, driver));
    } catch (const std::exception& e) {
      audio.SetDevice(nullptr);
      Log::Warning(fmt::format("no audio device: {}; the game plays silent", e.what()));
    }
  }

  void ApplySurfaceSize() {
    const glm::ivec2 size = _window->DrawableSize();
    if (size.x > 0 && size.y > 0) Screen::SetResolution(size.x, size.y);
  }

  // Window pixels per window unit (above 1 on high-density displays).
  float PixelScale() const {
    int w = 0, h = 0;
    Sdl().GetWindowSize(Sdl().GetWindowFromID(_window->WindowId()), &w, &h);
    return w > 0 ? static_cast<float>(_window->DrawableSize().x) / static_cast<float>(w) : 1.0f;
  }

  void Handle(World& world, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        world.RequestQuit();
        return;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == _window->WindowId()) HandleWindow(world, e.window);
        return;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (HandleFullscreenKey(e.key)) return;
        if (CloseAdCardByKey(e.key)) return;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && ClickAdCard(e.button.x, e.button.y)) return;
        break;
      default:
        break;
    }
    if (_options.scriptedInput) return;
    if (auto event = TranslateSdlEvent(e, _window->DrawableSize().y, PixelScale())) _queue->Push(*event);
  }

  void HandleWindow(World& world, const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        world.RequestQuit();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!world.IsPaused()) world.SetApplicationPause(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (world.IsPaused()) world.SetApplicationPause(false);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        ApplySurfaceSize();
        break;
      default:
        break;
    }
  }

  // F11 and Alt+Enter toggle fullscreen; the game never sees those presses (nor their release).
  bool HandleFullscreenKey(const SDL_KeyboardEvent& k) {
    const SDL_Scancode s = k.keysym.scancode;
    if (k.type == SDL_KEYUP) return _swallowed.erase(s) > 0;
    const bool toggle = s == SDL_SCANCODE_F11 ||
                        ((s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER) && (k.keysym.mod & KMOD_ALT));
    if (!toggle) return false;
    _swallowed.insert(s);
    if (k.repeat == 0) {
      _window->ToggleFullscreen();
      ApplySurfaceSize();
    }
    return true;
  }

  // A click on the demo ad card goes to the card, not to the game under it.
  bool ClickAdCard(int x, int y) {
    DemoAdNetwork* card = ShowingAdCard();
    if (card == nullptr) return false;
    const glm::ivec2 size = _window->DrawableSize();
    const float scale = PixelScale();
    const Vec2 p(static_cast<float>(x) * scale, static_cast<float>(size.y) - 1.0f - static_cast<float>(y) * scale);
    if (!AdCardRect(size.x, size.y).Contains(p)) return false;
    card->ClickCard();
    return true;
  }

  // The back key closes the demo ad card; the game does not see that press (nor its release), so
  // the same press cannot open the exit window under the card.
  bool CloseAdCardByKey(const SDL_KeyboardEvent& k) {
    const SDL_Scancode s = k.keysym.scancode;
    if (k.type == SDL_KEYUP) return _swallowed.erase(s) > 0;
    if (s != SDL_SCANCODE_ESCAPE && s != SDL_SCANCODE_AC_BACK) return false;
    DemoAdNetwork* card = ShowingAdCard();
    if (card == nullptr) return false;
    _swallowed.insert(s);
    card->CloseCard();
    return true;
  }

  BackendOptions _options;
  std::shared_ptr<GlWindow> _window;
  std::shared_ptr<SdlInputQueue> _queue = std::make_shared<SdlInputQueue>();
  std::set<SDL_Scancode> _swallowed;
};

}  // namespace

std::unique_ptr<Backend> CreateDesktopBackend(const BackendOptions& options) {
  return std::make_unique<DesktopBackend>(options);
}

}  // namespace engine
