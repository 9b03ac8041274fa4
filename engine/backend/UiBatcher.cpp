// UiBatcher: UI geometry into textured batches. Depends on engine/ui and FontAtlas.
// Main thread only.
#include "engine/backend/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Turns canvas graphics, immediate-mode labels, panels and centred text into coloured triangles in
// screen pixels, y up. Begin drops the previous frame's batches and starts the atlas's frame; the
// Add calls then append geometry, and their order is the painting order. Each path asks BatchFor
// for the batch to extend, so a change of source or texture starts a new one. Text reaches
// AddGlyph either from a canvas text's own layout or through AddGlyphLine, which walks a pen along
// a baseline.
Vec2 ToScreen(const glm::mat4& m, Vec2 local) {
  const glm::vec4 p = m * glm::vec4(local.x, local.y, 0.0f, 1.0f);
  return {p.x, p.y};
}

// The views point into `text`, so that string must outlive them. The loop runs one step past the
// last character to emit the final line: "a\n" gives "a" and an empty line, and empty text gives
// one empty line.
std::vector<std::u32string_view> SplitLines(const std::u32string& text) {
  std::vector<std::u32string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      lines.push_back(std::u32string_view(text).substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

void UiBatcher::Begin(int screenWidth, int screenHeight) {
  _screenWidth = screenWidth;
  _screenHeight = screenHeight;
  _batches.clear();
  _atlas.BeginFrame();
}

// Textures A, B, A in turn give three batches. The reference points into _batches, so the next
// call may invalidate it: finish adding vertices first.
UiBatch& UiBatcher::BatchFor(UiBatch::Source source, const Texture* texture) {
  // Only the last batch may be extended: joining an earlier one would change the drawing order.
  if (_batches.empty() || _batches.back().source != source || _batches.back().texture != texture) {
    _batches.push_back({.source = source, .texture = texture});
  }
  return _batches.back();
}

void UiBatcher::Add(const ui::UiDrawItem& item) {
  if (item.graphic == nullptr || item.color.a <= 0.0f) return;
  const glm::mat4 m = item.graphic->rectTransform().LocalToWorldMatrix();
  if (const auto* image = dynamic_cast<const ui::Image*>(item.graphic)) {
    const std::vector<ui::UiVertex> mesh = image->BuildMesh();
    if (mesh.empty()) return;
    const Texture* texture = image->sprite() ? image->sprite()->texture().get() : nullptr;
    // An image without a sprite or texture becomes White with a null texture, the same key
    // AddPanel uses, so neighbouring ones share a batch.
    UiBatch& batch = BatchFor(texture ? UiBatch::Source::Texture : UiBatch::Source::White, texture);
    for (const ui::UiVertex& v : mesh) batch.vertices.push_back({ToScreen(m, v.position), v.uv, item.color});
    return;
  }
  if (const auto* text = dynamic_cast<const ui::Text*>(item.graphic)) {
    // The length of the matrix's first column is the x scale, whatever the rotation. Font size 20
    // under scale 1.5 asks the atlas for 30-pixel glyphs, while the corners carry the full
    // transform.
    const float scale = glm::length(glm::vec3(m[0]));
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * scale)));
    for (const ui::PlacedGlyph& g : text->Layout()) {
      const Rect& b = g.box;
      const Vec2 bl = ToScreen(m, {b.XMin(), b.YMin()}), tl = ToScreen(m, {b.XMin(), b.YMax()});
      const Vec2 tr = ToScreen(m, {b.XMax(), b.YMax()}), br = ToScreen(m, {b.XMax(), b.YMin()});
      const Vec3 corners[4] = {Vec3(bl, 0), Vec3(tl, 0), Vec3(tr, 0), Vec3(br, 0)};
      AddGlyph(text->font(), g.codePoint, pixelSize, corners, item.color);
    }
  }
}

// Corners come in the order bottom-left, top-left, top-right, bottom-right. They alone set the
// drawn size; pixelSize only selects the atlas entry.
void UiBatcher::AddGlyph(const std::shared_ptr<ui::Font>& font, char32_t codePoint, int pixelSize,
                         const Vec3 corners[4], const Color& color) {
  const std::optional<AtlasRegion> r = _atlas.Find(font, codePoint, pixelSize);
  // Leaving before BatchFor means a glyph without a region opens no empty batch.
  if (!r) return;
  UiBatch& batch = BatchFor(UiBatch::Source::Glyphs, nullptr);
  const UiBatchVertex bl{Vec2(corners[0]), {r->u0, r->vBottom}, color};
  const UiBatchVertex tl{Vec2(corners[1]), {r->u0, r->vTop}, color};
  const UiBatchVertex tr{Vec2(corners[2]), {r->u1, r->vTop}, color};
  const UiBatchVertex br{Vec2(corners[3]), {r->u1, r->vBottom}, color};
  // Two triangles share the bl–tr diagonal, both clockwise with y up.
  batch.vertices.insert(batch.vertices.end(), {bl, tl, tr, bl, tr, br});
}

void UiBatcher::AddGlyphLine(const std::shared_ptr<ui::Font>& font, std::u32string_view line, Vec2 pen, int fontSize,
                             const Color& color) {
  const float size = static_cast<float>(fontSize);
  for (size_t i = 0; i < line.size(); ++i) {
    const ui::GlyphMetrics g = font->Glyph(line[i], size);
    // A glyph with an empty box, such as a space, adds no quad but still advances the pen.
    if (g.xMax > g.xMin && g.yMax > g.yMin) {
      const Vec3 corners[4] = {{pen.x + g.xMin, pen.y + g.yMin, 0},
                               {pen.x + g.xMin, pen.y + g.yMax, 0},
                               {pen.x + g.xMax, pen.y + g.yMax, 0},
                               {pen.x + g.xMax, pen.y + g.yMin, 0}};
      AddGlyph(font, line[i], fontSize, corners, color);
    }
    pen.x += g.advance;
    // Kerning applies between neighbours only: from x 100, an advance of 10 and kerning of -1 put
    // the next glyph's pen at 109.
    if (i + 1 < line.size()) pen.x += font->Kerning(line[i], line[i + 1], size);
  }
}

void UiBatcher::Add(const ui::GuiLabel& label) {
  if (label.text.empty() || label.color.a <= 0.0f) return;
  const std::shared_ptr<ui::Font> font = ui::Font::Default();
  const float size = static_cast<float>(label.fontSize);
  const std::u32string text = ui::DecodeUtf8(label.text);
  // Labels measure y downwards, so it is flipped here: on a screen 1080 high, y 20 gives top 1060,
  // and an ascent of 15 puts the first baseline at 1045.
  const float top = static_cast<float>(_screenHeight) - label.rect.y;
  float baseline = top - font->Ascent(size);
  for (std::u32string_view line : SplitLines(text)) {
    AddGlyphLine(font, line, {label.rect.x, baseline}, label.fontSize, label.color);
    baseline -= font->LineHeight(size);
  }
}

void UiBatcher::AddPanel(const Rect& rect, const Color& color) {
  UiBatch& batch = BatchFor(UiBatch::Source::White, nullptr);
  const UiBatchVertex bl{{rect.XMin(), rect.YMin()}, {0, 0}, color};
  const UiBatchVertex tl{{rect.XMin(), rect.YMax()}, {0, 1}, color};
  const UiBatchVertex tr{{rect.XMax(), rect.YMax()}, {1, 1}, color};
  const UiBatchVertex br{{rect.XMax(), rect.YMin()}, {1, 0}, color};
  batch.vertices.insert(batch.vertices.end(), {bl, tl, tr, bl, tr, br});
}

void UiBatcher::AddCenteredText(const std::shared_ptr<ui::Font>& font, std::string_view text, const Rect& rect,
                                int fontSize, const Color& color) {
  if (!font) return;
  const float size = static_cast<float>(fontSize);
  const std::u32string decoded = ui::DecodeUtf8(text);
  const std::vector<std::u32string_view> lines = SplitLines(decoded);
  const float lineHeight = font->LineHeight(size);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Centres the whole block: around y 100, two lines of height 20 span 120 down to 80, so an
  // ascent of 15 gives baselines 105 and 85.
  float baseline = rect.Center().y + blockHeight * 0.5f - font->Ascent(size);
  for (std::u32string_view line : lines) {
    const float width = font->LineWidth(line, size);
    AddGlyphLine(font, line, {rect.Center().x - width * 0.5f, baseline}, fontSize, color);
    baseline -= lineHeight;
  }
}

}  // namespace engine
