// Texture2D: pixel access, PNG load/encode (flipping rows between the bottom-up store and
// top-down image files) and reading back render textures. Depends on Image and
// RenderTexture. Main thread only.
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Copies rows between a bottom-up store and a top-down image (the same operation both ways).
void FlipRows(const uint8_t* from, uint8_t* to, int width, int height) {
  // The row length in bytes, four per pixel. With a height of 3, row 0 lands in row 2, row 1 stays
  // in place and row 2 lands in row 0. The buffers must not overlap, since rows are copied with
  // memcpy.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(to + static_cast<size_t>(height - 1 - y) * row, from + static_cast<size_t>(y) * row, row);
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) : Texture(std::move(name), width, height) {
  ResizeStore(width, height);
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const Image& image, std::string name) {
  // Checked here because AssignImage trusts the size fields: a short byte vector would make
  // FlipRows read past its end.
  if (!image.IsValid()) {
    throw std::invalid_argument(
        fmt::format("Texture2D::FromImage: the image is {}x{} with {} bytes; it needs width*height*4 bytes",
                    image.width, image.height, image.rgba.size()));
  }
  auto texture = std::make_shared<Texture2D>(image.width, image.height, std::move(name));
  texture->AssignImage(image);
  return texture;
}

// Only the filter is overridden; the texture's own wrap mode still applies.
Color Texture2D::GetPixelBilinear(float u, float v) const { return SampleWith(u, v, FilterMode::Bilinear, wrapMode()); }

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  out.reserve(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) out.push_back(ReadTexel(x, y));
  return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  const size_t expected = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
  // Tested before the first write, so a refused call leaves the pixels as they were.
  if (colors.size() != expected) {
    throw std::invalid_argument(fmt::format("Texture2D::SetPixels on '{}': got {} colours, the {}x{} texture needs {}",
                                            Name(), colors.size(), Width(), Height(), expected));
  }
  // Walks in the order GetPixels emits, so colors[y * Width() + x] belongs to (x, y): in a texture
  // 4 wide, colors[6] goes to (2, 1).
  size_t i = 0;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x) WriteTexel(x, y, colors[i++]);
}

// Needs an image with width * height * 4 bytes. The store is resized first because FlipRows writes
// straight into it, and the version rises last, so no Apply() is needed.
void Texture2D::AssignImage(const Image& image) {
  ResizeStore(image.width, image.height);
  FlipRows(image.rgba.data(), _pixels.data(), image.width, image.height);
  BumpVersion();
}

// Decoding finishes before AssignImage runs, so a decoder that throws never touches the store.
void Texture2D::LoadImage(std::span<const uint8_t> bytes) { AssignImage(DecodeImage(bytes)); }

// The engine:: qualifier selects the free function; the bare name would find this member instead.
void Texture2D::LoadImageFile(const std::string& path) { AssignImage(engine::LoadImageFile(path)); }

Image Texture2D::ToImage() const {
  Image image;
  image.width = Width();
  image.height = Height();
  image.rgba.resize(_pixels.size());
  FlipRows(_pixels.data(), image.rgba.data(), Width(), Height());
  return image;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodePng(ToImage()); }

void Texture2D::ReadPixels(const RenderTexture& source, const Rect& area, int destX, int destY) {
  // The corner is floored and the size rounded: x = 2.7 with width 3.5 reads 4 columns from column
  // 2. Flooring also turns -0.5 into -1, which is refused, where a plain cast would give 0.
  const int sx = static_cast<int>(std::floor(area.x)), sy = static_cast<int>(std::floor(area.y));
  const int w = static_cast<int>(std::lround(area.width)), h = static_cast<int>(std::lround(area.height));
  // A zero width or height passes and copies nothing. Both fits are settled before the copy
  // starts, so an area that does not fit changes no pixels.
  const bool fitsSource =
      sx >= 0 && sy >= 0 && w >= 0 && h >= 0 && sx + w <= source.Width() && sy + h <= source.Height();
  const bool fitsDest = destX >= 0 && destY >= 0 && destX + w <= Width() && destY + h <= Height();
  if (!fitsSource || !fitsDest) {
    throw std::out_of_range(
        fmt::format("ReadPixels: a {}x{} area from ({}, {}) of the {}x{} render texture to ({}, {}) "
                    "of the {}x{} texture '{}' does not fit; clip the area to both sizes",
                    w, h, sx, sy, source.Width(), source.Height(), destX, destY, Width(), Height(), Name()));
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) WriteTexel(destX + x, destY + y, source.GetPixel(sx + x, sy + y));
}

}  // namespace engine
