// RenderTexture: a texture that cameras and Graphics::Blit draw into. Its pixels live on the
// CPU too, so headless runs and tests can read what was blitted; the backend writes back
// what it rendered with WritePixels. Depends on Texture. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  // A width x height target with a depth buffer of `depthBits` (0, 16 or 24); not yet created.
  RenderTexture(int width, int height, int depthBits = 24, std::string name = "RenderTexture");

  [[nodiscard]] int DepthBits() const { return _depthBits; }
  // Allocates the pixel store (transparent black); harmless when already created.
  void Create();
  // Frees the pixel store; the next use creates it again.
  void Release();
  [[nodiscard]] bool IsCreated() const { return HasStore(); }

  // Pixel (x, y) from the lower-left corner; a released texture reads transparent black.
  [[nodiscard]] Color GetPixel(int x, int y) const { return ReadTexel(x, y); }
  // Fills every pixel with the colour (creating the store when needed).
  void Clear(const Color& color);
  // Replaces the pixels with bottom-up RGBA8 bytes (for the backend after it rendered); a size
  // other than width*height*4 is an invalid-argument error.
  void WritePixels(std::span<const uint8_t> rgba);
  // Writes one pixel (for Graphics::Blit); creates the store when needed.
  void SetPixel(int x, int y, const Color& color);
  // Marks the contents changed after a batch of SetPixel calls.
  void MarkChanged() { BumpVersion(); }

 private:
  int _depthBits;
};

}  // namespace engine
