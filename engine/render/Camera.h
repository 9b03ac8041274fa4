// Camera: a point of view the backend renders — projection settings, clearing, order, and
// the conversions between world, viewport and screen points. Left-handed: the camera looks
// along its +Z with +Y up. Screen points are pixels with x from the left edge and y from the
// bottom edge; their z is the distance in front of the camera in world units.
// Depends on engine/core Behaviour and Transform, Screen, RenderTexture. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Frustum.h"
#include "engine/render/Ray.h"

namespace engine {

class RenderTexture;

// What the camera clears before drawing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  // The tag that marks the main camera.
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera (in the order cameras were enabled) whose object is tagged
  // "MainCamera"; null when there is none.
  [[nodiscard]] static Camera* main();

  // Vertical field of view in degrees (perspective only); clamped to [0.00001, 179].
  [[nodiscard]] float fieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);
  [[nodiscard]] float nearClipPlane() const { return _near; }
  void SetNearClipPlane(float distance) { _near = distance; }
  [[nodiscard]] float farClipPlane() const { return _far; }
  void SetFarClipPlane(float distance) { _far = distance; }
  [[nodiscard]] bool orthographic() const { return _orthographic; }
  void SetOrthographic(bool value) { _orthographic = value; }
  // Half the height of the view in world units (orthographic only).
  [[nodiscard]] float orthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }

  [[nodiscard]] const Color& backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
  [[nodiscard]] CameraClearFlags clearFlags() const { return _clearFlags; }
  void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }
  // Cameras render in increasing depth; later ones draw over earlier ones.
  [[nodiscard]] float depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }
  // Layers this camera draws (bit i for layer i); all by default.
  [[nodiscard]] uint32_t cullingMask() const { return _cullingMask; }
  void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
  // Where the camera renders: null for the screen.
  [[nodiscard]] const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

  // Size of what the camera renders to: the target texture, else the Screen.
  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;
  // Width / height: pixelWidth / pixelHeight unless set explicitly.
  [[nodiscard]] float aspect() const;
  void SetAspect(float aspect) { _aspectOverride = aspect; }
  void ResetAspect() { _aspectOverride = 0; }

  // World to camera space (left-handed, camera at the origin looking along +Z; scale ignored).
  [[nodiscard]] glm::mat4 ViewMatrix() const;
  // Camera space to clip space, with -w..w on every axis (OpenGL depth range); the near plane
  // maps to -1 and the far plane to +1.
  [[nodiscard]] glm::mat4 ProjectionMatrix() const;
  [[nodiscard]] Frustum ViewFrustum() const;

  // World point to screen pixels (z = distance in front of the camera).
  [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // World point to viewport coordinates: (0, 0) lower-left, (1, 1) upper-right; z as above.
  [[nodiscard]] glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // Screen point (pixels, z = distance in front) to the world point it shows.
  [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  [[nodiscard]] glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  [[nodiscard]] glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  [[nodiscard]] glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  // The ray from the near plane through the screen point (z ignored).
  [[nodiscard]] Ray ScreenPointToRay(const glm::vec3& screen) const;
  [[nodiscard]] Ray ViewportPointToRay(const glm::vec3& viewport) const;

  // Renders this camera now (into its target texture when it has one) through the backend.
  void Render();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space point of a viewport point at a distance in front.
  [[nodiscard]] glm::vec3 ViewportToCameraSpace(const glm::vec3& viewport) const;

  float _fieldOfView = 60.0f;
  float _near = 0.3f;
  float _far = 1000.0f;
  bool _orthographic = false;
  float _orthographicSize = 5.0f;
  Color _backgroundColor{0.192156866f, 0.301960796f, 0.474509805f, 0.0f};
  CameraClearFlags _clearFlags = CameraClearFlags::Skybox;
  float _depth = 0;
  uint32_t _cullingMask = 0xFFFFFFFFu;
  std::shared_ptr<RenderTexture> _target;
  float _aspectOverride = 0;
};

}  // namespace engine
