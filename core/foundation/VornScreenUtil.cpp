// Screen and camera captures. Main thread only.
#include "core/foundation/VornScreenUtil.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/foundation/VornCoroutine.h"
#include "core/foundation/VornIconManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Rect.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace vorn {
namespace {

// Captures are colour only: alpha is opaque everywhere.
void MakeOpaque(engine::Texture2D& texture) {
  // The pixels are edited in a local vector, so they must be written back with SetPixels. Both
  // callers run Apply afterwards.
  std::vector<engine::Color> pixels = texture.GetPixels();
  for (engine::Color& p : pixels) p.a = 1.0f;
  texture.SetPixels(pixels);
}

// The parameters are taken by value because the coroutine outlives the TakeScreenshot call that
// started it; references would dangle after the first wait.
engine::Routine TakeScreenshotCoroutine(int maxSize, VornScreenUtil::Callback callback) {
  co_yield engine::WaitForEndOfFrame{};
  // Read only after the wait above, so the capture belongs to the end of the frame.
  std::optional<engine::Image> frame = engine::World::Current().System<engine::RenderWorld>().Screenshot();
  std::shared_ptr<engine::Texture2D> capture;
  if (frame && frame->IsValid()) {
    capture = engine::Texture2D::FromImage(*frame, "Screenshot");
  } else {
    // Nothing presented yet: a black screen of the current size.
    capture = std::make_shared<engine::Texture2D>(engine::Screen::Width(), engine::Screen::Height(), "Screenshot");
  }
  MakeOpaque(*capture);
  capture->Apply();
  const int larger = std::max(capture->Width(), capture->Height());
  // Only ever shrinks: 1920x1080 with maxSize 960 is scaled by 0.5, while 0, a negative value or
  // 1920 and above keeps full size. The casts matter, as integer division would give 0.
  if (maxSize > 0 && maxSize < larger)
    capture = VornIconManager::ResizeTexture(*capture, VornIconManager::ImageFilterMode::Nearest,
                                             static_cast<float>(maxSize) / static_cast<float>(larger));
  if (callback) callback(std::move(capture));
}

}  // namespace

// A maxSize of 0 switches scaling off.
void VornScreenUtil::TakeScreenshot(Callback callback) { TakeScreenshot(0, std::move(callback)); }

void VornScreenUtil::TakeScreenshot(int maxSize, Callback callback) {
  VornCoroutine::Start(TakeScreenshotCoroutine(maxSize, std::move(callback)));
}

void VornScreenUtil::TakeScreenshot(engine::Camera& camera, Callback callback) {
  engine::GameObject& go = engine::GameObject::Create("QxScreenshot");
  auto& capture = go.AddComponent<CameraScreenshot>();
  // The component is created first and filled afterwards; LateUpdate depends on these four fields,
  // so they must be set before it runs.
  capture.m_callback = std::move(callback);
  capture.m_camera = engine::Ref<engine::Camera>(camera);
  // The size is fixed at the request; a screen resize before LateUpdate does not alter the
  // capture.
  capture.resHeight = engine::Screen::Height();
  capture.resWidth = engine::Screen::Width();
}

void VornScreenUtil::CameraScreenshot::LateUpdate() {
  // Queued first, so a failing capture (a destroyed camera) still runs only once.
  engine::Destroy(gameObject());
  engine::Camera& camera = *m_camera;
  auto target = std::make_shared<engine::RenderTexture>(resWidth, resHeight, 24, "QxScreenshot");
  camera.SetTargetTexture(target);
  auto texture = std::make_shared<engine::Texture2D>(resWidth, resHeight, "QxScreenshot");
  camera.Render();
  // Must come after Render, which fills the target, and before Release.
  texture->ReadPixels(*target, engine::Rect{0, 0, static_cast<float>(resWidth), static_cast<float>(resHeight)}, 0, 0);
  MakeOpaque(*texture);
  texture->Apply();
  // The camera lets go of the target before it is released, so it is not left drawing into a
  // released texture.
  camera.SetTargetTexture(nullptr);
  target->Release();
  // Runs last, so the camera is already detached and the target released if the callback throws.
  if (m_callback) m_callback(std::move(texture));
}

}  // namespace vorn
