// Graphic: the base of everything a canvas draws (images, texts): a colour, whether it takes
// pointer hits, and a tint that selectables (buttons) drive without touching the colour.
// Depends on RectTransform and Canvas. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;

class Graphic : public Behaviour {
 public:
  [[nodiscard]] const Color& color() const { return _color; }
  virtual void SetColor(const Color& c) { _color = c; }
  // Whether pointer hits stop at this graphic.
  [[nodiscard]] bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool v) { _raycastTarget = v; }
  // Multiplied into the colour when drawn (a button's pressed / disabled look).
  [[nodiscard]] const Color& tint() const { return _tint; }
  void SetTint(const Color& c) { _tint = c; }

  [[nodiscard]] RectTransform& rectTransform() const;
  // The nearest enabled canvas above (or on) the object, or null.
  [[nodiscard]] Canvas* canvas() const;
  // Whether a screen point hits this graphic; by default anywhere inside its rect.
  [[nodiscard]] virtual bool Raycast(Vec2 screenPoint) const;

 private:
  Color _color = Color::White();
  Color _tint = Color::White();
  bool _raycastTarget = true;
};

}  // namespace engine::ui
