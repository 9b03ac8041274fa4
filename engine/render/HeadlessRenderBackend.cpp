// HeadlessRenderBackend: a frame of one colour and cleared camera targets.
// Depends on RenderWorld, Camera, Screen. Main thread only.
#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace engine {

void HeadlessRenderBackend::Render(const RenderWorld& world) {
  Color clear = Color::Black();
  for (const Camera* c : world.Cameras())
    if (c->CompareTag(Camera::kMainCameraTag) && !c->targetTexture()) {
      clear = c->backgroundColor().WithAlpha(1.0f);
      break;
    }
  _frame.width = world.ScreenWidth();
  _frame.height = world.ScreenHeight();
  _frame.rgba.resize(static_cast<size_t>(_frame.width) * static_cast<size_t>(_frame.height) * 4);
  const uint8_t px[4] = {ChannelToByte(clear.r), ChannelToByte(clear.g), ChannelToByte(clear.b), 255};
  for (size_t i = 0; i < _frame.rgba.size(); i += 4) std::copy(px, px + 4, _frame.rgba.begin() + static_cast<long>(i));
}

void HeadlessRenderBackend::RenderCamera(const RenderWorld& /*world*/, Camera& camera) {
  if (camera.targetTexture()) camera.targetTexture()->Clear(camera.backgroundColor());
}

std::optional<Image> HeadlessRenderBackend::ReadPixels() {
  if (!_frame.IsValid()) return std::nullopt;
  return _frame;
}

}  // namespace engine
