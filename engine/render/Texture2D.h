// Texture2D: a picture held on the CPU that the game reads and writes pixel by pixel and the
// backend uploads after Apply(). Loads and encodes PNG. Depends on Texture and Image.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

class Texture2D : public Texture {
 public:
  // A width x height texture of transparent black pixels; sizes outside 1..kMaxSize are an
  // invalid-argument error.
  Texture2D(int width, int height, std::string name = "Texture2D");
  // A texture holding a copy of the image (whose rows run from the top).
  [[nodiscard]] static std::shared_ptr<Texture2D> FromImage(const Image& image, std::string name = "Texture2D");

  // Pixel (x, y), x from the left, y from the bottom; out-of-range is std::out_of_range.
  [[nodiscard]] Color GetPixel(int x, int y) const { return ReadTexel(x, y); }
  void SetPixel(int x, int y, const Color& color) { WriteTexel(x, y, color); }
  // The colour at texture coordinates (u, v) with bilinear filtering, whatever the filter mode.
  [[nodiscard]] Color GetPixelBilinear(float u, float v) const;
  // Every pixel, bottom row first, each row left to right.
  [[nodiscard]] std::vector<Color> GetPixels() const;
  // Replaces every pixel (same order as GetPixels); a count other than width*height is an
  // invalid-argument error.
  void SetPixels(std::span<const Color> colors);
  // Publishes the pixel changes to the backend (bumps Version()).
  void Apply() { BumpVersion(); }
  // Changes the size; the pixels become transparent black.
  void Reinitialize(int width, int height) { ResizeStore(width, height); }

  // Replaces size and pixels with the decoded image and applies; bytes that are not an image
  // are a runtime error and leave the texture unchanged.
  void LoadImage(std::span<const uint8_t> bytes);
  // LoadImage with the contents of a file.
  void LoadImageFile(const std::string& path);
  // The pixels as PNG bytes.
  [[nodiscard]] std::vector<uint8_t> EncodeToPNG() const;
  // A copy of the pixels as an Image (rows from the top).
  [[nodiscard]] Image ToImage() const;

  // Copies the area of the render texture (pixels, from its lower-left corner) to this
  // texture at (destX, destY). Areas that do not fit either texture are std::out_of_range.
  // Call Apply() afterwards to publish, as with SetPixel.
  void ReadPixels(const RenderTexture& source, const Rect& area, int destX, int destY);

 private:
  void AssignImage(const Image& image);
};

}  // namespace engine
