// VOrnToggle: the on/off switch of the default settings window — a knob image that slides to
// +25 (on) or -25 (off), takes the matching colour and raises handleUpdateState with every
// state it is given (also the same state again). Depends on engine/ui and the framework's
// bindable events. Main thread only.
#pragma once

#include "core/ui/VornEventHandle.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Glm.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace vorn {

class VOrnToggle : public engine::Behaviour {
 public:
  // The knob offset of each state.
  static constexpr float kOnOffset = 25.0f;
  static constexpr float kOffOffset = -25.0f;

  // The knob image; its colour and rectangle are driven (designer value).
  engine::Ref<engine::ui::Image> imageToggle;
  // Raised with the new state on every state change, before the knob moves.
  VornEventHandleBool handleUpdateState;
  // Knob colour while the state is false.
  engine::Color colorEnable = engine::Color::White();
  // Knob colour while the state is true.
  engine::Color colorDisable = engine::Color::White();

  // The current state.
  [[nodiscard]] bool State() const { return _state; }
  // Stores the state, raises handleUpdateState, then shows the state a listener left.
  void SetState(bool state);
  // Takes the knob's rectangle from imageToggle (when it is live), then sets the state.
  void Init(bool value);
  // Flips the state, once Init has taken the knob (bound to the switch's button).
  void OnClick();

 private:
  engine::Ref<engine::ui::RectTransform> _rect;
  bool _state = false;
  engine::Vec3 _position{0.0f, 0.0f, 0.0f};
};

}  // namespace vorn
