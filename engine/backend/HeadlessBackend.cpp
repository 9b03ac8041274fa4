// HeadlessBackend: no window, no audio device, no device input. With off-screen rendering
// asked for, the OpenGL renderer draws into a hidden window of SDL's off-screen driver, so a
// screenshot shows the scene; without a context the render module's headless backend stays.
// Depends on GlWindow, GlRenderBackend, engine/render. Main thread only.
#include <fmt/format.h>

#include "engine/backend/Backend.h"
#include "engine/backend/GlRenderBackend.h"
#include "engine/backend/GlWindow.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const BackendOptions& options) : _options(options) {}

  [[nodiscard]] std::string_view Name() const override { return "headless"; }
  [[nodiscard]] bool Windowed() const override { return false; }

  void Install(World& world) override {
    // The game lays its canvas out for this size, as it would for a window of it.
    Screen::SetResolution(_options.width, _options.height);
    if (!_options.offscreenRendering) return;
    try {
      auto video = SdlVideo::Open(SdlVideo::Driver::Offscreen);
      auto window = GlWindow::Create(video, {.title = _options.title,
                                             .width = _options.width,
                                             .height = _options.height,
                                             .hidden = true,
                                             .vsync = false});
      Log::Info(fmt::format("headless: drawing off-screen through OpenGL ({})", window->Description()));
      world.System<RenderWorld>().SetBackend(CreateGlRenderBackend(std::move(window), {.present = false}));
    } catch (const std::exception& e) {
      Log::Warning(fmt::format(
          "headless: no OpenGL context for off-screen drawing ({}); screenshots show only the main camera's "
          "background colour",
          e.what()));
    }
  }

  void PumpEvents(World& /*world*/) override {}

 private:
  BackendOptions _options;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace engine
