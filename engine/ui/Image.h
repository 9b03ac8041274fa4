// Image: a UI graphic that shows a sprite (or a plain colour without one), whole or filled
// part-way — horizontally, vertically or radially — and the triangles a backend draws for it.
// Depends on Graphic and Sprite. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A vertex of UI geometry: local position (in the rect's space) and texture coordinate.
struct UiVertex {
  Vec2 position{0.0f, 0.0f};
  Vec2 uv{0.0f, 0.0f};
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
  // 1 right, 2 top, 3 left.
  static constexpr int kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1;

  [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> s) { _sprite = std::move(s); }
  [[nodiscard]] Type type() const { return _type; }
  void SetType(Type t) { _type = t; }
  [[nodiscard]] FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  // Edge (or, for radial fills, the side of the start direction) the fill grows from;
  // outside the method's range is std::out_of_range naming fillOrigin.
  [[nodiscard]] int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin);
  // Radial fills: clockwise (default) or counter-clockwise.
  [[nodiscard]] bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool v) { _fillClockwise = v; }
  // Shown fraction, clamped to 0..1 (NaN reads as 0).
  [[nodiscard]] float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float v);
  // Keep the sprite's aspect ratio inside the rect: as large as fits, the spare room split
  // by the pivot (centred for a centred pivot).
  [[nodiscard]] bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool v) { _preserveAspect = v; }
  // Resizes the rect to the sprite's pixel size.
  void SetNativeSize();

  // The area the sprite covers in local space: the rect, or the aspect-fitted part of it.
  [[nodiscard]] Rect DrawRect() const;
  // Triangles (three vertices each) to draw, in local space; empty when nothing shows.
  [[nodiscard]] std::vector<UiVertex> BuildMesh() const;

 private:
  std::shared_ptr<Sprite> _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  float _fillAmount = 1.0f;
  bool _preserveAspect = false;
};

}  // namespace engine::ui
