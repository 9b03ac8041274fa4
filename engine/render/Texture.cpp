// Texture: size checks, pixel addressing and filtered sampling shared by all textures.
// Depends on fmt. Main thread only.
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

// Stores pixels as rows of four bytes, bottom row first, and converts between those bytes and
// float colours. Sizes are checked before they are stored, and ReadTexel and WriteTexel both find
// their bytes through Offset. SampleWith turns UVs into wrapped texel coordinates and reads
// through ReadTexel, so an absent store gives clear colour.
uint8_t ChannelToByte(float value) {
  if (!(value > 0.0f)) return 0;  // also NaN
  if (value >= 1.0f) return 255;
  // Rounds to nearest: 0.5 gives 127.5 and so 128.
  return static_cast<uint8_t>(std::lround(value * 255.0f));
}

Texture::Texture(std::string name, int width, int height) : Object(std::move(name)) {
  CheckSize(width, height, "texture");
  _width = width;
  _height = height;
}

void Texture::CheckSize(int width, int height, const char* what) {
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
    throw std::invalid_argument(
        fmt::format("a {} of {}x{} pixels cannot be made; each side must be 1 to {}", what, width, height, kMaxSize));
  }
}

void Texture::ResizeStore(int width, int height) {
  // Checking first leaves the texture unchanged when a size is refused.
  CheckSize(width, height, "texture");
  _width = width;
  _height = height;
  _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  BumpVersion();
}

size_t Texture::Offset(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) {
    throw std::out_of_range(fmt::format("pixel ({}, {}) is outside the {}x{} texture '{}'; x must be 0..{} and y 0..{}",
                                        x, y, _width, _height, Name(), _width - 1, _height - 1));
  }
  // Widening before multiplying avoids int overflow. In a texture 4 wide, pixel (2, 1) starts at
  // (1 * 4 + 2) * 4 = 24.
  return (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
}

Color Texture::ReadTexel(int x, int y) const {
  // This comes before the bounds check, so without a store even outside coordinates read as clear.
  if (_pixels.empty()) return Color::Clear();
  const size_t o = Offset(x, y);
  return {ByteToChannel(_pixels[o]), ByteToChannel(_pixels[o + 1]), ByteToChannel(_pixels[o + 2]),
          ByteToChannel(_pixels[o + 3])};
}

// The store must already exist: Offset checks coordinates against the size, not against the bytes
// held.
void Texture::WriteTexel(int x, int y, const Color& color) {
  const size_t o = Offset(x, y);
  _pixels[o] = ChannelToByte(color.r);
  _pixels[o + 1] = ChannelToByte(color.g);
  _pixels[o + 2] = ChannelToByte(color.b);
  _pixels[o + 3] = ChannelToByte(color.a);
}

namespace {

int WrapCoordinate(int i, int size, TextureWrapMode wrap) {
  if (wrap == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
  // The remainder keeps the sign of i: for size 4, -1 gives -1, then 3.
  const int m = i % size;
  return m < 0 ? m + size : m;
}

}  // namespace

Color Texture::SampleWith(float u, float v, FilterMode filter, TextureWrapMode wrap) const {
  if (_pixels.empty()) return Color::Clear();
  const float fx = u * static_cast<float>(_width);
  const float fy = v * static_cast<float>(_height);
  const auto wrapAt = [wrap](int i, int size) { return WrapCoordinate(i, size, wrap); };
  if (filter == FilterMode::Point) {
    // At width 4, u = 1 gives index 4, which clamps to 3 or repeats to 0.
    return ReadTexel(wrapAt(static_cast<int>(std::floor(fx)), _width),
                     wrapAt(static_cast<int>(std::floor(fy)), _height));
  }
  // Texel centres sit at half-integers, so shift by half a texel before splitting.
  const float sx = fx - 0.5f, sy = fy - 0.5f;
  // Floor, unlike a cast, keeps the weights in 0..1 below zero. At width 4, u = 0 gives sx = -0.5,
  // x0 = -1 and tx = 0.5: repeating blends texels 3 and 0 equally, while clamping reads texel 0
  // twice.
  const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
  const float tx = sx - static_cast<float>(x0), ty = sy - static_cast<float>(y0);
  const int xa = wrapAt(x0, _width), xb = wrapAt(x0 + 1, _width);
  const int ya = wrapAt(y0, _height), yb = wrapAt(y0 + 1, _height);
  const Color bottom = LerpUnclamped(ReadTexel(xa, ya), ReadTexel(xb, ya), tx);
  const Color top = LerpUnclamped(ReadTexel(xa, yb), ReadTexel(xb, yb), tx);
  return LerpUnclamped(bottom, top, ty);
}

}  // namespace engine
