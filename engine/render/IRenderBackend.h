// IRenderBackend: what draws the render model. The RenderWorld calls it on the main thread
// after visibility is computed; a backend only reads the model (cameras, visible renderers,
// lights, particles, materials, textures) and never changes game objects.
// Depends on Image. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/render/Image.h"

namespace engine {

class RenderWorld;
class Camera;

class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  // Draws a frame: every enabled camera in RenderWorld::CamerasInRenderOrder(), each with
  // the renderers of RenderWorld::VisibleRenderers(camera), into its target texture or the
  // screen, then presents.
  virtual void Render(const RenderWorld& world) = 0;
  // Draws one camera at once into its target texture (or the screen when it has none) and,
  // for a target texture, writes the pixels back with RenderTexture::WritePixels.
  virtual void RenderCamera(const RenderWorld& world, Camera& camera) = 0;
  // The last presented frame at Screen size, rows from the top; nullopt when nothing can be read.
  [[nodiscard]] virtual std::optional<Image> ReadPixels() = 0;
};

// The backend of headless runs: draws nothing. Its frame is the main camera's background
// colour (opaque black without a main camera) at Screen size, and a camera rendered into a
// texture clears it to its background colour, so captures are neutral but never missing.
// A frame only notes its colour and size; the pixels are filled when they are read, since
// most headless runs never read one.
class HeadlessRenderBackend : public IRenderBackend {
 public:
  void Render(const RenderWorld& world) override;
  void RenderCamera(const RenderWorld& world, Camera& camera) override;
  [[nodiscard]] std::optional<Image> ReadPixels() override;

 private:
  bool _rendered = false;
  int _width = 0;
  int _height = 0;
  std::array<uint8_t, 4> _clear{0, 0, 0, 255};  // r, g, b, a
};

}  // namespace engine
