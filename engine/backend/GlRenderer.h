// GlRenderer: the implementation class behind CreateGlRenderBackend, split by topic:
// GlRenderer.cpp (frame, cameras, framebuffers, read-back), GlScene.cpp (surfaces and
// particles), GlUi.cpp (canvases and overlay). Internal to engine/backend.
// Depends on GlFunctions, GlResources, UiBatcher. Main thread only, context current.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/backend/FontAtlas.h"
#include "engine/backend/GlFunctions.h"
#include "engine/backend/GlRenderBackend.h"
#include "engine/backend/GlResources.h"
#include "engine/backend/UiBatcher.h"

namespace engine {

class Camera;
class Renderer;

// A colour + depth framebuffer of one size.
struct GlTarget {
  GLuint fbo = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  // (Re)creates the attachments when the size differs.
  void Ensure(int w, int h);
  void Release();
};

class GlRenderer final : public IRenderBackend {
 public:
  GlRenderer(std::shared_ptr<GlWindow> window, GlRenderOptions options);
  ~GlRenderer() override;

  void Render(const RenderWorld& world) override;
  void RenderCamera(const RenderWorld& world, Camera& camera) override;
  [[nodiscard]] std::optional<Image> ReadPixels() override;

 private:
  // What one camera's pass needs of the frame's lighting.
  struct Lighting {
    glm::vec3 ambient{0};
    glm::vec3 direction{0, 1, 0};  // towards the light
    glm::vec3 color{0};
  };
  static Lighting CollectLighting(const RenderWorld& world);
  // Draws the camera into the bound framebuffer (the screen's, or a target texture's).
  void DrawCamera(const RenderWorld& world, const Camera& camera, bool toScreen);
  void DrawToTexture(const RenderWorld& world, Camera& camera);
  void DrawSurfaces(const RenderWorld& world, const Camera& camera, const Lighting& lighting);
  void DrawParticles(const RenderWorld& world, const Camera& camera);
  void DrawUi(int width, int height);
  void DrawUiBatch(const UiBatch& batch);

  std::shared_ptr<GlWindow> _window;
  GlRenderOptions _options;
  GlResources _resources;
  GlProgram _surface;
  GlProgram _particles;
  GlProgram _ui;
  GLuint _dynamicVao = 0;  // particles and UI stream their vertices through this
  GLuint _dynamicVbo = 0;
  GlTarget _screen;
  GlTarget _offscreenCamera;
  FontAtlas _atlas;
  UiBatcher _batcher{_atlas};
  GLuint _atlasTexture = 0;
  uint64_t _atlasVersion = 0;
  bool _hasFrame = false;
};

}  // namespace engine
