// VornScreenUtil: captures of the screen (at the end of the frame, optionally scaled down so
// its larger side is maxSize) or of one camera (rendered once into a texture after the frame's
// per-frame updates), handed to a callback as a new texture the caller owns. Nothing is
// written to disk here. Depends on VornCoroutine, VornIconManager and engine/render.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace vorn {

class VornScreenUtil {
 public:
  using Callback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

  // The whole screen at the end of this frame, full size.
  static void TakeScreenshot(Callback callback);
  // The whole screen at the end of this frame; when maxSize is above 0 and below the larger
  // screen side, scaled (nearest pixel) so that side becomes maxSize.
  static void TakeScreenshot(int maxSize, Callback callback);
  // What `camera` sees at screen size, rendered once after this frame's per-frame updates by a
  // temporary object "QxScreenshot" that removes itself.
  static void TakeScreenshot(engine::Camera& camera, Callback callback);

  // The temporary capture component behind the camera form.
  class CameraScreenshot : public engine::Behaviour {
   public:
    Callback m_callback;
    engine::Ref<engine::Camera> m_camera;
    int resHeight = 0;
    int resWidth = 0;

    // Renders the camera into a new texture, hands it over and removes the object.
    void LateUpdate() override;
  };
};

}  // namespace vorn
