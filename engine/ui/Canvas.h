// Canvas: the root of a screen-space overlay UI. Its rect covers the screen: one canvas
// unit is scaleFactor screen pixels, world units are screen pixels, origin bottom-left.
// Root canvases draw and take pointer hits in sortingOrder (higher in front).
// Depends on RectTransform, CanvasScaler and UiSystem. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas : public Behaviour {
 public:
  [[nodiscard]] int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int v) { _sortingOrder = v; }
  // Screen pixels per canvas unit (from a CanvasScaler on the object, else 1).
  [[nodiscard]] float scaleFactor() const;
  // True when no canvas above this one encloses it.
  [[nodiscard]] bool isRootCanvas() const;
  // The outermost enabled canvas enclosing this one (itself for a root).
  [[nodiscard]] Canvas& rootCanvas();
  [[nodiscard]] RectTransform& rectTransform() const;

  // Fits the root rect to the screen and the scale factor when either changed; the UI
  // system calls it before hit tests and drawing.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int _sortingOrder = 0;
  Vec2 _fittedScreen{-1.0f, -1.0f};
  float _fittedScale = -1.0f;
};

}  // namespace engine::ui
