// Texture: the common part of textures — size, sampling settings and the RGBA8 pixel store
// the backend uploads (rows from the bottom: pixel (0, 0) is the lower-left corner).
// Depends on engine/core Object and engine/math Color. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

// How pixels between texel centres are sampled.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
// What coordinates outside [0, 1] read.
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Object {
 public:
  // Largest side a texture may have.
  static constexpr int kMaxSize = 16384;

  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  [[nodiscard]] FilterMode filterMode() const { return _filterMode; }
  void SetFilterMode(FilterMode mode) { _filterMode = mode; }
  [[nodiscard]] TextureWrapMode wrapMode() const { return _wrapMode; }
  void SetWrapMode(TextureWrapMode mode) { _wrapMode = mode; }

  // Grows whenever the pixels the backend should show change; the backend re-uploads when it
  // differs from the version it uploaded last.
  [[nodiscard]] uint64_t Version() const { return _version; }
  // The pixel store: Width() * Height() * 4 bytes, bottom row first (empty for a released
  // render texture).
  [[nodiscard]] std::span<const uint8_t> PixelData() const { return _pixels; }

  // The colour at texture coordinates (u, v) in [0, 1] (wrapped or clamped), sampled with
  // the texture's filter mode. An empty pixel store reads transparent black.
  [[nodiscard]] Color Sample(float u, float v) const { return SampleWith(u, v, _filterMode, _wrapMode); }
  // Sampling with explicit settings (blits clamp at the edges whatever the wrap mode).
  [[nodiscard]] Color SampleWith(float u, float v, FilterMode filter, TextureWrapMode wrap) const;

 protected:
  Texture(std::string name, int width, int height);
  // Validates and applies a new size; the pixel store becomes width * height zeroed pixels.
  void ResizeStore(int width, int height);
  void ReleaseStore() { _pixels.clear(); }
  [[nodiscard]] bool HasStore() const { return !_pixels.empty(); }
  void BumpVersion() { ++_version; }
  // Byte offset of pixel (x, y); out-of-range coordinates are an out-of-range error.
  [[nodiscard]] size_t Offset(int x, int y) const;
  [[nodiscard]] Color ReadTexel(int x, int y) const;
  void WriteTexel(int x, int y, const Color& color);
  // Throws std::invalid_argument for a size outside 1..kMaxSize; `what` names the caller.
  static void CheckSize(int width, int height, const char* what);

  std::vector<uint8_t> _pixels;

 private:
  int _width = 0;
  int _height = 0;
  FilterMode _filterMode = FilterMode::Bilinear;
  TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
  uint64_t _version = 1;
};

// A colour channel in [0, 1] as a byte (rounded, clamped) and back.
[[nodiscard]] uint8_t ChannelToByte(float value);
[[nodiscard]] inline float ByteToChannel(uint8_t value) { return static_cast<float>(value) / 255.0f; }

}  // namespace engine
