// RenderWorld: the render model of one world — the enabled cameras, renderers, lights and
// particle systems, the screen size and ambient light, the shared primitive meshes — and the
// render step: per-camera visibility, then the backend. Components register themselves in
// OnEnable and leave in OnDisable, so the lists hold only enabled parts of active objects.
// Depends on engine/core WorldSystem, IRenderBackend. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Primitives.h"

namespace engine {

class Camera;
class Renderer;
class Light;
class Material;
class ParticleSystem;

class RenderWorld : public WorldSystem {
 public:
  RenderWorld();
  ~RenderWorld() override;

  // Enabled cameras, renderers, lights and particle systems, in the order they were enabled.
  [[nodiscard]] const std::vector<Camera*>& Cameras() const { return _cameras; }
  [[nodiscard]] const std::vector<Renderer*>& Renderers() const { return _renderers; }
  [[nodiscard]] const std::vector<Light*>& Lights() const { return _lights; }
  [[nodiscard]] const std::vector<ParticleSystem*>& ParticleSystems() const { return _particleSystems; }
  // Enabled cameras by increasing depth (enable order among equal depths).
  [[nodiscard]] std::vector<Camera*> CamerasInRenderOrder() const;
  // Renderers inside the camera's view (and culling mask) at the last render, in registry order;
  // empty for a camera that was not enabled then.
  [[nodiscard]] const std::vector<Renderer*>& VisibleRenderers(const Camera& camera) const;

  // The render step: visibility for every enabled camera, then the backend's Render.
  void OnRender() override;
  // Visibility only (what OnRender does before drawing); raises the renderers' visibility events.
  void ComputeVisibility();
  // Renders one camera now through the backend (visibility of that camera is refreshed first).
  void RenderCamera(Camera& camera);
  // The last frame the backend presented (rows from the top), for screenshots.
  [[nodiscard]] std::optional<Image> Screenshot() { return _backend->ReadPixels(); }
  // Frames rendered so far.
  [[nodiscard]] int64_t FramesRendered() const { return _framesRendered; }

  // The backend; never null (a HeadlessRenderBackend unless one was set). Null restores the
  // headless one.
  [[nodiscard]] IRenderBackend& Backend() const { return *_backend; }
  void SetBackend(std::unique_ptr<IRenderBackend> backend);

  // Size of the drawing surface (see Screen).
  [[nodiscard]] int ScreenWidth() const { return _screenWidth; }
  [[nodiscard]] int ScreenHeight() const { return _screenHeight; }
  void SetScreenSize(int width, int height);
  // Ambient light (see RenderSettings).
  [[nodiscard]] const Color& AmbientLight() const { return _ambient; }
  void SetAmbientLight(const Color& color) { _ambient = color; }

  // Shared primitive meshes and the default material of this world (built on first use).
  [[nodiscard]] std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type);
  [[nodiscard]] const std::shared_ptr<Material>& DefaultMaterial();

  // Called by the components in OnEnable / OnDisable; registering twice is harmless.
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(Renderer& renderer);
  void Unregister(Renderer& renderer);
  void Register(Light& light);
  void Unregister(Light& light);
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);

 private:
  struct CameraView {
    const Camera* camera;
    std::vector<Renderer*> visible;
  };
  // The renderers the camera sees, in registry order; a non-zero pass is stamped on each of
  // them, which is how ApplyVisibility knows that some camera saw it.
  void CollectVisible(const Camera& camera, std::vector<Renderer*>& out, uint64_t pass) const;
  void ApplyVisibility();

  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;
  std::vector<Light*> _lights;
  std::vector<ParticleSystem*> _particleSystems;
  std::vector<CameraView> _views;
  std::unique_ptr<IRenderBackend> _backend;
  int _screenWidth;
  int _screenHeight;
  Color _ambient{0.212f, 0.227f, 0.259f, 1.0f};
  std::array<std::shared_ptr<Mesh>, 6> _primitives;
  std::shared_ptr<Material> _defaultMaterial;
  int64_t _framesRendered = 0;
  uint64_t _visibilityPass = 0;
};

}  // namespace engine
