// Font: stb_truetype behind the Font interface, and the per-world cache of shipped fonts.
// Depends on stb_truetype (libstb provides its implementation, so none is compiled here),
// engine/core World and UiSystem. Main thread only for loading.
#include "engine/ui/Font.h"

#include <fmt/format.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

struct Font::Impl {
  // The stb font info points into these bytes, so they must stay unchanged and live as long as
  // info does.
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  // These three are in unscaled font units; descent is normally negative.
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("Font::Load: cannot read '{}'; check the path", path));
  // One read of the size the file tells, then blocks for whatever else it holds: a font is most
  // of a megabyte, which a copy through stream iterators walks byte by byte.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  // When the size cannot be told, the buffer starts empty and the block loop below reads the whole
  // file.
  std::vector<uint8_t> data(sizeError ? 0 : static_cast<size_t>(size));
  if (!data.empty()) {
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Trims to what was really read. A short read also leaves the stream failed, which keeps the
    // loop below from running.
    data.resize(static_cast<size_t>(in.gcount()));
  }
  constexpr size_t kBlock = size_t{1} << 16;
  while (in && in.peek() != std::ifstream::traits_type::eof()) {
    const size_t used = data.size();
    data.resize(used + kBlock);
    in.read(reinterpret_cast<char*>(data.data() + used), static_cast<std::streamsize>(kBlock));
    data.resize(used + static_cast<size_t>(in.gcount()));
  }
  try {
    return std::make_shared<Font>(std::filesystem::path(path).stem().string(), std::move(data));
  } catch (const std::runtime_error& e) {
    // The constructor sees only bytes, so the path is added to its message here.
    throw std::runtime_error(fmt::format("Font::Load: '{}': {}", path, e.what()));
  }
}

std::shared_ptr<Font> Font::LoadShipped(const std::string& name) {
  UiSystem& ui = UiSystem::Current();
  if (auto cached = ui.CachedFont(name)) return cached;
  const std::filesystem::path path =
      std::filesystem::path(World::Current().Options().assetsDir) / "fonts" / (name + ".ttf");
  // Throws before anything is cached, so a failed load is tried again at the next call.
  auto font = Load(path.string());
  ui.CacheFont(name, font);
  return font;
}

Font::Font(std::string name, std::vector<uint8_t> data) : _name(std::move(name)), _impl(std::make_unique<Impl>()) {
  // Moved into place before stb sees the data, because stbtt_InitFont keeps the pointer it is
  // given.
  _impl->data = std::move(data);
  // An empty buffer has no header to read, so it takes the same -1 that stb returns for unknown
  // data.
  const int offset = _impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(_impl->data.data(), 0);
  if (offset < 0 || stbtt_InitFont(&_impl->info, _impl->data.data(), offset) == 0) {
    throw std::runtime_error("the data is not a TrueType font; ship a .ttf file");
  }
  stbtt_GetFontVMetrics(&_impl->info, &_impl->ascent, &_impl->descent, &_impl->lineGap);
}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
Font::~Font() = default;

// Maps the em square, not the ascent-to-descent height, to fontSize: with 2048 units per em, size
// 16 gives a scale of 1/128.
float Font::Scale(float fontSize) const { return stbtt_ScaleForMappingEmToPixels(&_impl->info, fontSize); }

bool Font::HasCharacter(char32_t codePoint) const {
  return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codePoint)) != 0;
}

GlyphMetrics Font::Glyph(char32_t codePoint, float fontSize) const {
  GlyphMetrics m;
  const float scale = Scale(fontSize);
  m.glyphIndex = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codePoint));
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&_impl->info, m.glyphIndex, &advance, &bearing);
  // The advance stays fractional, while the box below is in whole pixels.
  m.advance = static_cast<float>(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // stb's boxes have y pointing down; ours point up.
  stbtt_GetGlyphBitmapBox(&_impl->info, m.glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
  m.xMin = static_cast<float>(x0);
  m.xMax = static_cast<float>(x1);
  // Negating swaps the ends: a box from y0 = -12 to y1 = 3 becomes yMin = -3 and yMax = 12.
  m.yMin = static_cast<float>(-y1);
  m.yMax = static_cast<float>(-y0);
  return m;
}

float Font::Kerning(char32_t left, char32_t right, float fontSize) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left), static_cast<int>(right))) *
         Scale(fontSize);
}

float Font::Ascent(float fontSize) const { return static_cast<float>(_impl->ascent) * Scale(fontSize); }
float Font::Descent(float fontSize) const { return static_cast<float>(_impl->descent) * Scale(fontSize); }
float Font::LineHeight(float fontSize) const {
  // Subtracting the negative descent adds the depth: 1900 - (-500) + 100 makes 2500 font units
  // before scaling.
  return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * Scale(fontSize);
}

float Font::LineWidth(std::u32string_view line, float fontSize) const {
  float width = 0.0f;
  for (size_t i = 0; i < line.size(); ++i) {
    width += Glyph(line[i], fontSize).advance;
    // Kerning belongs to a pair, so nothing is added after the last character.
    if (i + 1 < line.size()) width += Kerning(line[i], line[i + 1], fontSize);
  }
  return width;
}

Vec2 Font::Measure(std::string_view text, float fontSize, float lineSpacing) const {
  const std::u32string cps = DecodeUtf8(text);
  float widest = 0.0f;
  int lines = 1;
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    // The extra step at i == size closes the last line, which has no newline after it. Empty text
    // thus measures one line high and zero wide, and "a\n" counts two lines.
    if (i == cps.size() || cps[i] == U'\n') {
      widest = std::max(widest, LineWidth(std::u32string_view(cps).substr(start, i - start), fontSize));
      if (i < cps.size()) ++lines;
      start = i + 1;
    }
  }
  // lineSpacing scales each line, the last included, so two lines at 1.5 take three line heights.
  return Vec2(widest, static_cast<float>(lines) * LineHeight(fontSize) * lineSpacing);
}

GlyphBitmap Font::Rasterize(char32_t codePoint, float fontSize) const {
  GlyphBitmap bitmap;
  const float scale = Scale(fontSize);
  const int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codePoint));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Uses the same box call and scale as Glyph, so the bitmap covers exactly the box those metrics
  // describe.
  stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  bitmap.width = std::max(0, x1 - x0);
  bitmap.height = std::max(0, y1 - y0);
  bitmap.xOffset = x0;
  // stb's y0 is negative above the baseline, so -12 becomes an offset of 12 up to the top edge.
  bitmap.yOffset = -y0;
  bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
  // A glyph without an outline, such as a space, has an empty box and leaves nothing to draw.
  if (!bitmap.coverage.empty()) {
    // The stride equals the width, so rows are packed without padding and pixel (x, y) is at y *
    // width + x.
    stbtt_MakeGlyphBitmap(&_impl->info, bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width, scale, scale,
                          glyph);
  }
  return bitmap;
}

}  // namespace engine::ui
