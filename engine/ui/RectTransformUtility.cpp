// RectTransformUtility: plane hits of screen rays. Depends on engine/render Camera.
// Main thread only.
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec3& world) {
  Ray ray;
  if (camera != nullptr) {
    ray = camera->ScreenPointToRay(Vec3(screenPoint, 0.0f));
  } else {
    // Overlay canvases are seen straight on from in front of everything.
    ray.origin = Vec3(screenPoint, -100000.0f);
    ray.direction = Vec3(0.0f, 0.0f, 1.0f);
  }
  // The rect lies in its local xy plane, so its rotated z axis is the plane's normal.
  const Vec3 normal = rect.Rotation() * Vec3(0.0f, 0.0f, 1.0f);
  const float facing = glm::dot(ray.direction, normal);
  // A ray parallel to the plane has no single hit, and the division below would blow up. Returning
  // here leaves `world` unwritten.
  if (std::fabs(facing) < 1e-6f) return false;
  // Distance along the ray to the plane through the pivot. For an unrotated overlay rect at z 0,
  // facing is 1 and the distance 100000, so the hit is the screen point itself at z 0.
  const float distance = glm::dot(rect.Position() - ray.origin, normal) / facing;
  world = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* camera, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  // The hit lies on the rect's own plane, so its local z is zero apart from rounding and can be
  // dropped.
  local = Vec2(rect.InverseTransformPoint(world));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
  Vec2 local;
  // `local` is read only after a successful hit; the && keeps an edge-on rect from testing an
  // unset point.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
  if (camera == nullptr) return Vec2(world);
  return Vec2(camera->WorldToScreenPoint(world));
}

}  // namespace engine::ui
