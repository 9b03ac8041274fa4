// Backend: the choice between the sets, frame pacing and screenshots. Depends on
// engine/render and engine/services (the target frame rate). Main thread only.
#include "engine/backend/Backend.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/Services.h"

namespace engine {

std::unique_ptr<Backend> CreateDesktopBackend(const BackendOptions& options);
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options);

std::unique_ptr<Backend> CreateBackend(const BackendOptions& options) {
  return options.headless ? CreateHeadlessBackend(options) : CreateDesktopBackend(options);
}

void Backend::WaitForNextFrame() {
  // Asking the services would create them; a world without them runs at the default rate.
  if (World::HasCurrent() && World::Current().FindSystem<Services>() != nullptr) {
    _pacer.SetTargetFrameRate(Services::Application().TargetFrameRate());
  }
  _pacer.Wait();
}

void SaveScreenshot(const std::string& path) {
  std::optional<Image> frame = World::Current().System<RenderWorld>().Screenshot();
  if (!frame || !frame->IsValid()) {
    throw std::runtime_error(fmt::format("no frame to save to '{}': step at least one frame first", path));
  }
  SavePng(path, *frame);
}

}  // namespace engine
