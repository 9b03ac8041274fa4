// Button: a clickable UI element — raises onClick when clicked while interactable and not
// made inert by a canvas group; tints its target graphic for the pressed and disabled looks.
// Depends on Graphic, CanvasGroup, PointerHandlers and engine/core SerialEvent. Main thread only.
#pragma once

#include "engine/core/SerialEvent.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

// Tints of a button's states.
struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Button : public Behaviour, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Raised on each accepted click (persistent listeners first).
  SerialEvent<> onClick;

  [[nodiscard]] bool interactable() const { return _interactable; }
  void SetInteractable(bool v);
  // The graphic that shows the button's state (the object's own graphic unless set).
  [[nodiscard]] Graphic* targetGraphic() const { return _target.Get(); }
  void SetTargetGraphic(Graphic* g);
  [[nodiscard]] const ColorBlock& colors() const { return _colors; }
  void SetColors(const ColorBlock& c);

  // Interactable itself and allowed by every canvas group above it.
  [[nodiscard]] bool IsInteractable() const;
  // Clicks from code (keyboard navigation, the autoplayer): same checks as a pointer click.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void Awake() override;
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;

 private:
  void ApplyTint();
  bool _interactable = true;
  bool _pressed = false;
  Ref<Graphic> _target;
  ColorBlock _colors;
};

}  // namespace engine::ui
