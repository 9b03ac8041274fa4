// UiBatcher: turns a frame's UI — the canvases' draw list, the immediate-mode labels and
// overlay panels — into screen-space triangles grouped by texture, back to front, ready for
// any drawing backend. Text glyphs come from a FontAtlas. Screen space: pixels, origin at the
// bottom-left corner. Depends on engine/ui (Image, Text, Font, GuiLabels, UiSystem) and
// FontAtlas. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/backend/FontAtlas.h"
#include "engine/math/Color.h"
#include "engine/math/Glm.h"
#include "engine/math/Rect.h"
#include "engine/ui/GuiLabels.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Texture;

struct UiBatchVertex {
  Vec2 position{0, 0};  // screen pixels
  Vec2 uv{0, 0};
  Color color;
};

// Triangles (three vertices each) drawn with one texture.
struct UiBatch {
  enum class Source {
    White,    // no texture: the vertex colour alone
    Texture,  // `texture`'s RGBA
    Glyphs,   // the font atlas's coverage as alpha
  };
  Source source = Source::White;
  const Texture* texture = nullptr;  // Source::Texture only; valid until the end of the frame
  std::vector<UiBatchVertex> vertices;
};

class UiBatcher {
 public:
  explicit UiBatcher(FontAtlas& atlas) : _atlas(atlas) {}

  // Starts a frame on a screen of this size (labels measure from its top edge).
  void Begin(int screenWidth, int screenHeight);
  // An image or text of a canvas (other graphics draw nothing).
  void Add(const ui::UiDrawItem& item);
  // An immediate-mode label (rect from the top-left, y down).
  void Add(const ui::GuiLabel& label);
  // A plain rectangle (screen pixels, origin bottom-left).
  void AddPanel(const Rect& rect, const Color& color);
  // Lines of text centred in a rectangle (screen pixels, origin bottom-left).
  void AddCenteredText(const std::shared_ptr<ui::Font>& font, std::string_view text, const Rect& rect, int fontSize,
                       const Color& color);

  [[nodiscard]] const std::vector<UiBatch>& Batches() const { return _batches; }

 private:
  UiBatch& BatchFor(UiBatch::Source source, const Texture* texture);
  void AddGlyphLine(const std::shared_ptr<ui::Font>& font, std::u32string_view line, Vec2 pen, int fontSize,
                    const Color& color);
  void AddGlyph(const std::shared_ptr<ui::Font>& font, char32_t codePoint, int pixelSize, const Vec3 corners[4],
                const Color& color);

  FontAtlas& _atlas;
  int _screenWidth = 0;
  int _screenHeight = 0;
  std::vector<UiBatch> _batches;
};

}  // namespace engine
