// FontAtlas: shelf packing of rasterised glyphs. Depends on engine/ui Font.
// Main thread only.
#include "engine/backend/FontAtlas.h"

#include <algorithm>

namespace engine {

// Packs glyph bitmaps left to right on shelves in a square coverage buffer and remembers each
// result by font, pixel size and character. Find answers from that map, or rasterises and places
// the glyph. Once one does not fit, only remembered glyphs are served until BeginFrame resets the
// atlas, which makes earlier regions stale.
FontAtlas::FontAtlas(int size) : _size(size), _coverage(static_cast<size_t>(size) * static_cast<size_t>(size), 0) {}

void FontAtlas::BeginFrame() {
  if (_full) Reset();
}

void FontAtlas::Reset() {
  std::fill(_coverage.begin(), _coverage.end(), uint8_t{0});
  _glyphs.clear();
  _fonts.clear();
  _penX = _penY = 1;
  _shelfHeight = 0;
  _full = false;
  ++_version;
}

std::optional<AtlasRegion> FontAtlas::Find(const std::shared_ptr<ui::Font>& font, char32_t codePoint, int pixelSize) {
  if (!font) return std::nullopt;
  const Key key{font.get(), pixelSize, codePoint};
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  if (_full) return std::nullopt;

  const ui::GlyphBitmap bitmap = font->Rasterize(codePoint, static_cast<float>(pixelSize));
  if (bitmap.width <= 0 || bitmap.height <= 0) {
    // Remembering the empty result spares rasterising a space on each lookup.
    _glyphs.emplace(key, std::nullopt);
    return std::nullopt;
  }
  // One pixel of padding on every side, so bilinear sampling never bleeds a neighbour in.
  if (_penX + bitmap.width + 1 > _size) {
    _penX = 1;
    _penY += _shelfHeight + 1;
    _shelfHeight = 0;
  }
  // The width test catches glyphs too wide even for a fresh shelf: at size 1024, the widest that
  // fits is 1022.
  if (bitmap.width + 2 > _size || _penY + bitmap.height + 1 > _size) {
    _full = true;
    return std::nullopt;
  }
  for (int row = 0; row < bitmap.height; ++row) {
    const auto src = bitmap.coverage.begin() + static_cast<long>(row) * bitmap.width;
    std::copy(src, src + bitmap.width,
              _coverage.begin() + static_cast<long>(_penY + row) * _size + static_cast<long>(_penX));
  }
  const float s = static_cast<float>(_size);
  AtlasRegion region{static_cast<float>(_penX) / s, static_cast<float>(_penY) / s,
                     static_cast<float>(_penX + bitmap.width) / s, static_cast<float>(_penY + bitmap.height) / s};
  // A 10-pixel glyph placed at 1 covers columns 1 to 10, and the next starts at 12.
  _penX += bitmap.width + 1;
  _shelfHeight = std::max(_shelfHeight, bitmap.height);
  if (std::find(_fonts.begin(), _fonts.end(), font) == _fonts.end()) _fonts.push_back(font);
  _glyphs.emplace(key, region);
  ++_version;
  return region;
}

}  // namespace engine
