// VOrnToggle: state, event and knob. Depends on engine/ui. Main thread only.
#include "core/ux/VOrnToggle.h"

namespace vorn {

void VOrnToggle::SetState(bool state) {
  _state = state;
  handleUpdateState.Invoke(state);
  // A listener may have changed the state; the knob shows what it left.
  const bool shown = _state;
  const float offset = shown ? kOnOffset : kOffOffset;
  if (engine::ui::Image* image = imageToggle.Get()) image->SetColor(shown ? colorDisable : colorEnable);
  _position.x = offset;
  if (engine::ui::RectTransform* rect = _rect.Get()) rect->SetAnchoredPosition(engine::Vec2(offset, _position.y));
}

void VOrnToggle::Init(bool value) {
  engine::ui::Image* image = imageToggle.Get();
  if (image == nullptr) return;
  _rect = engine::Ref<engine::ui::RectTransform>(&image->rectTransform());
  SetState(value);
}

void VOrnToggle::OnClick() {
  if (!_rect) return;
  SetState(!_state);
}

}  // namespace vorn
