// Camera: projection and view matrices and the point conversions; registration with the
// RenderWorld. Depends on engine/core Transform and World, Screen, RenderTexture.
// Main thread only.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace engine {

// Finds the main camera and converts points between world, viewport and screen space. World points
// go through the view and projection matrices to the viewport and are then scaled to pixels; the
// way back rebuilds a camera-space point from the projection settings without inverting a matrix.
// Both directions carry z as distance in front of the camera, so their results can be fed into
// each other. OnEnable and OnDisable maintain the RenderWorld list that main() searches.
Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  auto* rw = World::Current().FindSystem<RenderWorld>();
  if (rw == nullptr) return nullptr;
  for (Camera* c : rw->Cameras())
    if (c->CompareTag(kMainCameraTag)) return c;
  return nullptr;
}

// The upper bound stays below 180 degrees, where the tangent of the half angle has no finite
// value.
void Camera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 0.00001f, 179.0f); }

int Camera::pixelWidth() const { return _target ? _target->Width() : Screen::Width(); }
int Camera::pixelHeight() const { return _target ? _target->Height() : Screen::Height(); }

float Camera::aspect() const {
  // Zero or less means no override.
  if (_aspectOverride > 0) return _aspectOverride;
  // The casts avoid integer division, which would turn 1920 / 1080 into 1 instead of about 1.78.
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Scale is left out so that a scaled object does not stretch the view.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (_orthographic) {
    // With size 5 and aspect 2 the view spans 20 by 10 units.
    const float h = _orthographicSize, w = _orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, _near, _far);
  }
  return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect(), _near, _far);
}

// Including the view matrix puts the planes in world space.
Frustum Camera::ViewFrustum() const { return Frustum::FromMatrix(ProjectionMatrix() * ViewMatrix()); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // Orthographic clip w is 1; perspective clip w is the view depth (0 only on the camera plane).
  const float w = clip.w != 0.0f ? clip.w : 1e-7f;
  // Maps -1..1 to 0..1, so a point on the view axis lands at 0.5. The z comes from view space
  // because clip depth is not a distance.
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToCameraSpace(const glm::vec3& viewport) const {
  const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
  if (_orthographic) return {nx * _orthographicSize * aspect(), ny * _orthographicSize, viewport.z};
  // At 60 degrees and z = 10 this is about 5.77, so viewport y = 1 lies 5.77 units above the axis.
  // At z = 0 every viewport point collapses onto the camera.
  const float halfHeight = std::tan(glm::radians(_fieldOfView) * 0.5f) * viewport.z;
  return {nx * halfHeight * aspect(), ny * halfHeight, viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const Transform& t = transform();
  return t.Position() + t.Rotation() * ViewportToCameraSpace(viewport);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
  // Two unprojected points serve both projections: perspective rays fan out, orthographic ones
  // stay parallel. The planes must differ, or the direction has zero length.
  const glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _near});
  const glm::vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, _far});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() { World::Current().System<RenderWorld>().RenderCamera(*this); }

void Camera::OnEnable() { World::Current().System<RenderWorld>().Register(*this); }

void Camera::OnDisable() {
  // The lookup may yield null, in which case there is no list to leave.
  if (auto* rw = World::Current().FindSystem<RenderWorld>()) rw->Unregister(*this);
}

}  // namespace engine
