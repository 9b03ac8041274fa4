// Text: defaults, measuring and glyph layout. Depends on Font and Utf8. Main thread only.
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/ui/Utf8.h"

namespace engine::ui {

// Dark grey reads on the light panels UI usually sits on.
Text::Text() { SetColor(Color{0.196f, 0.196f, 0.196f, 1.0f}); }

const std::shared_ptr<Font>& Text::font() const {
  if (!_font) _font = Font::Default();
  return _font;
}

void Text::SetFontSize(int v) {
  if (v < 1) throw std::out_of_range(fmt::format("fontSize: {} is too small; use 1 or more", v));
  _fontSize = v;
}

Vec2 Text::PreferredSize() const { return font()->Measure(_text, static_cast<float>(_fontSize), _lineSpacing); }

std::vector<PlacedGlyph> Text::Layout() const {
  const Font& f = *font();
  const float size = static_cast<float>(_fontSize);
  const float lineHeight = f.LineHeight(size) * _lineSpacing;
  const std::u32string cps = DecodeUtf8(_text);
  std::vector<std::u32string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == U'\n') {
      lines.push_back(std::u32string_view(cps).substr(start, i - start));
      start = i + 1;
    }
  }
  const Rect r = rectTransform().rect();
  const int column = static_cast<int>(_alignment) % 3;
  const int row = static_cast<int>(_alignment) / 3;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const float top = r.YMax() - (row == 0 ? 0.0f : row == 1 ? (r.height - blockHeight) * 0.5f : r.height - blockHeight);

  std::vector<PlacedGlyph> out;
  for (size_t li = 0; li < lines.size(); ++li) {
    const std::u32string_view line = lines[li];
    // Spaces at a line's end show nothing, so a centred or right-aligned line is placed by what
    // comes before them.
    const size_t shown = line.find_last_not_of(U' ');
    const float width = f.LineWidth(line.substr(0, shown == std::u32string_view::npos ? 0 : shown + 1), size);
    float pen = r.XMin() + (column == 0 ? 0.0f : column == 1 ? (r.width - width) * 0.5f : r.width - width);
    const float baseline = top - f.Ascent(size) - lineHeight * static_cast<float>(li);
    for (size_t i = 0; i < line.size(); ++i) {
      const GlyphMetrics g = f.Glyph(line[i], size);
      if (g.xMax > g.xMin && g.yMax > g.yMin) {
        out.push_back(
            {line[i], g.glyphIndex, Rect::MinMax(pen + g.xMin, baseline + g.yMin, pen + g.xMax, baseline + g.yMax)});
      }
      pen += g.advance;
      if (i + 1 < line.size()) pen += f.Kerning(line[i], line[i + 1], size);
    }
  }
  return out;
}

}  // namespace engine::ui
