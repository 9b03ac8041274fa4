// Text: a UI graphic showing a string (UTF-8, lines split at '\n', no wrapping) in a font at
// a size, aligned in its rect; lays its glyphs out for the backend.
// Depends on Graphic and Font. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One glyph placed in the text's local space (the box of its pixels, y up).
struct PlacedGlyph {
  char32_t codePoint = 0;
  int glyphIndex = 0;
  Rect box;
};

class Text : public Graphic {
 public:
  Text();

  [[nodiscard]] const std::string& text() const { return _text; }
  void SetText(std::string v) { _text = std::move(v); }
  // The font; the shipped default font when none was set.
  [[nodiscard]] const std::shared_ptr<Font>& font() const;
  void SetFont(std::shared_ptr<Font> f) { _font = std::move(f); }
  // Em size in pixels of canvas units; below 1 is an out-of-range error naming fontSize.
  [[nodiscard]] int fontSize() const { return _fontSize; }
  void SetFontSize(int v);
  [[nodiscard]] TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a) { _alignment = a; }
  // Multiplier of the font's line height between baselines.
  [[nodiscard]] float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float v) { _lineSpacing = v; }

  // Size the text needs (widest line, all lines) with the current font and size.
  [[nodiscard]] Vec2 PreferredSize() const;
  [[nodiscard]] float preferredWidth() const { return PreferredSize().x; }
  [[nodiscard]] float preferredHeight() const { return PreferredSize().y; }
  // Glyph boxes in local space, aligned in the rect (text may overflow it).
  [[nodiscard]] std::vector<PlacedGlyph> Layout() const;

 private:
  std::string _text;
  mutable std::shared_ptr<Font> _font;
  int _fontSize = 14;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  float _lineSpacing = 1.0f;
};

}  // namespace engine::ui
