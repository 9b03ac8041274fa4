// HeadlessRenderBackend: a frame of one colour and cleared camera targets.
// Depends on RenderWorld, Camera, Screen. Main thread only.
#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace engine {

// Stands in for drawing by remembering one opaque colour and the screen size, which ReadPixels
// later expands into a full image. The colour comes from the first main-tagged camera without a
// target texture, or is black if none exists. RenderCamera is independent of that state and only
// clears the camera's own target.
void HeadlessRenderBackend::Render(const RenderWorld& world) {
  Color clear = Color::Black();
  for (const Camera* c : world.Cameras())
    if (c->CompareTag(Camera::kMainCameraTag) && !c->targetTexture()) {
      clear = c->backgroundColor().WithAlpha(1.0f);
      break;
    }
  _width = world.ScreenWidth();
  _height = world.ScreenHeight();
  _clear = {ChannelToByte(clear.r), ChannelToByte(clear.g), ChannelToByte(clear.b), 255};
  _rendered = true;
}

void HeadlessRenderBackend::RenderCamera(const RenderWorld& /*world*/, Camera& camera) {
  if (camera.targetTexture()) camera.targetTexture()->Clear(camera.backgroundColor());
}

std::optional<Image> HeadlessRenderBackend::ReadPixels() {
  // No image exists before the first Render or for an empty screen.
  if (!_rendered || _width <= 0 || _height <= 0) return std::nullopt;
  Image frame{.width = _width, .height = _height, .rgba = {}};
  // Widening before multiplying keeps large sizes from overflowing int.
  frame.rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
  for (size_t i = 0; i < frame.rgba.size(); i += 4)
    std::copy(_clear.begin(), _clear.end(), frame.rgba.begin() + static_cast<long>(i));
  return frame;
}

}  // namespace engine
