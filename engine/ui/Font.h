// Font: a TrueType font from assets/fonts/*.ttf — glyph lookup by code point (Cyrillic
// included), metrics in pixels for a font size, text measuring and glyph rasterising for a
// drawing backend's atlas. Depends on stb_truetype (implementation from libstb).
// Main thread only (loading); a loaded font's queries are const and may run on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Glm.h"

namespace engine::ui {

// A glyph's placement for a font size, in pixels with y up, relative to the pen on the baseline.
struct GlyphMetrics {
  int glyphIndex = 0;    // 0 when the font lacks the character (the "missing" glyph)
  float advance = 0.0f;  // pen movement after the glyph
  float xMin = 0.0f;     // bounding box of the drawn pixels
  float yMin = 0.0f;
  float xMax = 0.0f;
  float yMax = 0.0f;
};

// An 8-bit coverage bitmap of one glyph, rows from the top.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int xOffset = 0;  // from the pen to the bitmap's left edge
  int yOffset = 0;  // from the baseline up to the bitmap's top edge
  std::vector<uint8_t> coverage;
};

class Font {
 public:
  // Name of the font every Text uses unless given another.
  static constexpr std::string_view kDefaultName = "DejaVuSans";

  // Reads a .ttf file; a missing or unreadable file is a runtime error naming the path.
  [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& path);
  // The font <assets>/fonts/<name>.ttf, one shared instance per name for the world's run.
  [[nodiscard]] static std::shared_ptr<Font> LoadShipped(const std::string& name);
  // The shipped default font.
  [[nodiscard]] static std::shared_ptr<Font> Default() { return LoadShipped(std::string(kDefaultName)); }

  Font(std::string name, std::vector<uint8_t> data);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& name() const { return _name; }
  // True when the font has a glyph of its own for the code point.
  [[nodiscard]] bool HasCharacter(char32_t codePoint) const;
  [[nodiscard]] GlyphMetrics Glyph(char32_t codePoint, float fontSize) const;
  // Extra pen movement between two characters.
  [[nodiscard]] float Kerning(char32_t left, char32_t right, float fontSize) const;
  // Height above the baseline, depth below it (negative) and the distance between baselines.
  [[nodiscard]] float Ascent(float fontSize) const;
  [[nodiscard]] float Descent(float fontSize) const;
  [[nodiscard]] float LineHeight(float fontSize) const;
  // Width of the widest line and height of all lines of UTF-8 text (lines split at '\n').
  [[nodiscard]] Vec2 Measure(std::string_view text, float fontSize, float lineSpacing = 1.0f) const;
  // Width of one line of code points.
  [[nodiscard]] float LineWidth(std::u32string_view line, float fontSize) const;
  [[nodiscard]] GlyphBitmap Rasterize(char32_t codePoint, float fontSize) const;

 private:
  struct Impl;
  [[nodiscard]] float Scale(float fontSize) const;
  std::string _name;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine::ui
