// RectTransformUtility: conversions between screen points and UI rects. With no camera
// (screen-space overlay canvases) a world point is a screen point: x, y in pixels from the
// bottom-left. Depends on RectTransform and engine/render Camera. Main thread only.
#pragma once

#include "engine/math/Glm.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransformUtility {
 public:
  // The point of the rect's plane under the screen point, in the rect's local space. False
  // (and `local` untouched) when the plane is seen edge-on.
  [[nodiscard]] static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                               const Camera* camera, Vec2& local);
  // ScreenPointToLocalPointInRectangle for overlay canvases.
  [[nodiscard]] static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                               Vec2& local) {
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, local);
  }
  // The same plane hit in world space.
  [[nodiscard]] static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                               const Camera* camera, Vec3& world);
  // True when the screen point lies inside the rect.
  [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                         const Camera* camera = nullptr);
  // Screen position of a world point: (x, y) without a camera, the camera's projection with one.
  [[nodiscard]] static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
};

}  // namespace engine::ui
