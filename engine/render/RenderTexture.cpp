// RenderTexture: lazy pixel store and writes from blits and the backend.
// Depends on Texture. Main thread only.
#include "engine/render/RenderTexture.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

// Gives a drawable texture a CPU pixel store that is allocated only when needed. Clear and
// SetPixel go through Create before they write, WritePixels brings in a whole image at once, and
// Release frees the bytes again. The bulk operations bump the version themselves.
RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Texture(std::move(name), width, height), _depthBits(depthBits) {
  if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32) {
    throw std::invalid_argument(
        fmt::format("RenderTexture: a depth buffer of {} bits is not supported; use 0, 16, 24 "
                    "or 32",
                    depthBits));
  }
}

void RenderTexture::Create() {
  if (!HasStore()) ResizeStore(Width(), Height());
}

void RenderTexture::Release() {
  ReleaseStore();
  BumpVersion();
}

void RenderTexture::Clear(const Color& color) {
  Create();
  const uint8_t px[4] = {ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b),
                         ChannelToByte(color.a)};
  // The colour is converted once, then copied over each group of four bytes.
  for (size_t i = 0; i < _pixels.size(); i += 4) std::copy(px, px + 4, _pixels.begin() + static_cast<long>(i));
  BumpVersion();
}

void RenderTexture::WritePixels(std::span<const uint8_t> rgba) {
  const size_t expected = static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4;
  if (rgba.size() != expected) {
    throw std::invalid_argument(
        fmt::format("RenderTexture::WritePixels on '{}': got {} bytes, the {}x{} target needs {}", Name(), rgba.size(),
                    Width(), Height(), expected));
  }
  // The size check above makes this the full store, so a released texture needs no Create first.
  _pixels.assign(rgba.begin(), rgba.end());
  BumpVersion();
}

// No version bump here, so a batch of pixels ends with one MarkChanged call.
void RenderTexture::SetPixel(int x, int y, const Color& color) {
  Create();
  WriteTexel(x, y, color);
}

}  // namespace engine
