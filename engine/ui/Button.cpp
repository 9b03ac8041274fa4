// Button: click acceptance and state tints. Depends on CanvasGroup and Graphic. Main thread only.
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

// Folds the interactable flag, the canvas group's answer and the pressed flag into one tint, which
// ApplyTint recomputes after each change made here. Pointer clicks and clicks from code both end
// in Press, which checks the state before raising onClick.
void Button::Awake() {
  if (!_target) _target = Ref<Graphic>(GetComponent<Graphic>());
  ApplyTint();
}

void Button::SetInteractable(bool v) {
  _interactable = v;
  ApplyTint();
}

void Button::SetTargetGraphic(Graphic* g) {
  // The old graphic would otherwise keep the last state's tint.
  if (Graphic* old = _target.Get()) old->SetTint(Color::White());
  _target = Ref<Graphic>(g);
  ApplyTint();
}

void Button::SetColors(const ColorBlock& c) {
  _colors = c;
  ApplyTint();
}

bool Button::IsInteractable() const { return _interactable && CanvasGroup::StateAt(gameObject()).interactable; }

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  _pressed = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  _pressed = false;
  ApplyTint();
}

void Button::OnDisable() {
  // Cleared so that OnEnable does not bring the button back looking pressed.
  _pressed = false;
  if (Graphic* g = _target.Get()) g->SetTint(Color::White());
}

void Button::ApplyTint() {
  Graphic* g = _target.Get();
  if (g == nullptr) return;
  // Tested before _pressed, so a held button that becomes inert shows the disabled colour.
  if (!IsInteractable()) {
    g->SetTint(_colors.disabledColor);
  } else {
    g->SetTint(_pressed ? _colors.pressedColor : _colors.normalColor);
  }
}

}  // namespace engine::ui
