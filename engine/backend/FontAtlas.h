// FontAtlas: one 8-bit coverage texture holding every glyph the UI has drawn, rasterised on
// first use per font, pixel size and character, packed in shelves. The renderer uploads the
// coverage when it changed. When the atlas is full, new glyphs are skipped for the rest of
// the frame and the atlas starts over at the next BeginFrame. Depends on engine/ui Font.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/ui/Font.h"

namespace engine {

// Where a glyph sits in the atlas, in texture coordinates; v runs down the rows of Coverage().
struct AtlasRegion {
  float u0 = 0, vTop = 0, u1 = 0, vBottom = 0;
};

class FontAtlas {
 public:
  static constexpr int kDefaultSize = 1024;
  explicit FontAtlas(int size = kDefaultSize);

  // Starts a frame: clears the atlas when the last frame ran out of room.
  void BeginFrame();
  // The glyph of `codePoint` rasterised at `pixelSize`; nothing for a glyph without pixels
  // (a space) or when the atlas is full this frame.
  [[nodiscard]] std::optional<AtlasRegion> Find(const std::shared_ptr<ui::Font>& font, char32_t codePoint,
                                                int pixelSize);

  // Side of the square atlas in pixels.
  [[nodiscard]] int Size() const { return _size; }
  // Size() * Size() coverage bytes, first row first.
  [[nodiscard]] const std::vector<uint8_t>& Coverage() const { return _coverage; }
  // Grows whenever Coverage() changes.
  [[nodiscard]] uint64_t Version() const { return _version; }
  // Glyphs held now.
  [[nodiscard]] size_t GlyphCount() const { return _glyphs.size(); }

 private:
  using Key = std::tuple<const ui::Font*, int, char32_t>;
  void Reset();

  int _size;
  std::vector<uint8_t> _coverage;
  std::map<Key, std::optional<AtlasRegion>> _glyphs;
  std::vector<std::shared_ptr<ui::Font>> _fonts;  // keeps keyed fonts alive, so keys stay unique
  int _penX = 1, _penY = 1, _shelfHeight = 0;
  bool _full = false;
  uint64_t _version = 1;
};

}  // namespace engine
