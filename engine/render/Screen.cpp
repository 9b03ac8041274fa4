// Screen: forwards to the current world's RenderWorld, which stores the size.
// Depends on engine/core World. Main thread only.
#include "engine/render/Screen.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

int Screen::Width() {
  return World::HasCurrent() ? World::Current().System<RenderWorld>().ScreenWidth() : kDefaultWidth;
}

int Screen::Height() {
  return World::HasCurrent() ? World::Current().System<RenderWorld>().ScreenHeight() : kDefaultHeight;
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(
        fmt::format("Screen::SetResolution({}, {}): both sizes must be at least 1 pixel", width, height));
  }
  World::Current().System<RenderWorld>().SetScreenSize(width, height);
}

}  // namespace engine
