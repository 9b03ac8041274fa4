// JoystickVirtual: the touch follow loop. Depends on PlayerInput, ListenerInput, GameSetting,
// engine/ui (Image, RectTransform, EventSystem) and engine/core Time. Main thread only.
#include "game/ui/JoystickVirtual.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameSetting.h"
#include "game/ui/ListenerInput.h"
#include "game/ui/PlayerInput.h"

namespace game {

// Turns a held touch into a direction and passes it to the ListenerInput. Init must run first: it
// finds the images, stores both inputs and subscribes to the listener's on/off signal. From then
// on Update starts a touch on a press outside the UI, derives the direction from the finger's
// offset to the circle while it is held, and ends it on release. Starting, moving and ending a
// touch all finish in UpdateDirection, so the listener also receives the zero that stops movement.
void JoystickVirtual::SetLimitOffsetStickImage(int limit) {
  if (limit <= 0) throw std::invalid_argument("the joystick's offset limit must be positive; use 1 or more");
  _limitOffsetStickImage = limit;
}

void JoystickVirtual::Init(PlayerInput& playerInput, ListenerInput& listenerInput) {
  engine::Transform& self = transform();
  // Checked before any member changes, so a failed Init leaves the joystick as it was.
  if (self.ChildCount() == 0)
    throw std::logic_error("the joystick needs its knob as the first child of its object; add one before Init");
  _playerInput = &playerInput;
  _isEnable = true;
  engine::GameObject& knob = self.GetChild(0).gameObject();
  _rectCircle = engine::Ref<engine::ui::RectTransform>(gameObject().GetComponent<engine::ui::RectTransform>());
  _circleImage = engine::Ref<engine::ui::Image>(gameObject().GetComponent<engine::ui::Image>());
  _rectStick = engine::Ref<engine::ui::RectTransform>(knob.GetComponent<engine::ui::RectTransform>());
  _stickImage = engine::Ref<engine::ui::Image>(knob.GetComponent<engine::ui::Image>());
  // A repeated Init drops the old subscription first; otherwise the joystick would answer the
  // earlier listener as well.
  if (_listenerInput != nullptr && _stateToken) _listenerInput->StateChanged.Remove(*_stateToken);
  _listenerInput = &listenerInput;
  // The handler holds a Ref instead of a bare this, so a signal that finds the joystick gone does
  // nothing.
  _stateToken = listenerInput.StateChanged.Add([self = engine::Ref<JoystickVirtual>(this)](bool enable) {
    if (JoystickVirtual* joystick = self.Get()) joystick->EnableJoystick(enable);
  });
  EndInput();
}

void JoystickVirtual::EnableJoystick(bool enable) {
  _isEnable = enable;
  _direction = engine::Vec3(0.0f);
  // Update returns early while disabled and would miss the release, so the touch is ended here and
  // the listener gets a zero direction.
  if (!enable) EndInput();
}

void JoystickVirtual::ShowImages(bool show) {
  if (engine::ui::Image* image = _circleImage.Get()) image->SetEnabled(show);
  if (engine::ui::Image* image = _stickImage.Get()) image->SetEnabled(show);
}

void JoystickVirtual::StartInput() {
  _isTouch = true;
  const glm::vec2 p = _playerInput != nullptr ? _playerInput->TouchPosition() : glm::vec2(0.0f);
  const engine::Vec3 point{p.x, p.y, 0.0f};
  // Circle and knob both start under the finger, so a touch begins with no offset.
  if (engine::ui::RectTransform* rect = _rectCircle.Get()) rect->SetPosition(point);
  if (engine::ui::RectTransform* rect = _rectStick.Get()) rect->SetPosition(point);
  ShowImages(true);
  UpdateDirection();
}

void JoystickVirtual::EndInput() {
  _isTouch = false;
  _direction = engine::Vec3(0.0f);
  ShowImages(false);
  UpdateDirection();
}

void JoystickVirtual::UpdateDirection() {
  if (_listenerInput != nullptr) _listenerInput->SetDirection(Direction());
}

bool JoystickVirtual::PointerOverUi() {
  const engine::ui::EventSystem* system = engine::ui::EventSystem::current();
  return system != nullptr && system->IsPointerOverGameObject(-1);
}

void JoystickVirtual::Update() {
  if (!_isEnable || _playerInput == nullptr) return;
  auto player = _playerInput->Player();
  if (player.Touch().WasPressedThisFrame()) {
    // The touch is never started, so holding or dragging on from a UI element moves nothing.
    if (PointerOverUi()) return;
    StartInput();
  }
  // Tested after the press, so a tap that begins and ends within one frame is still closed.
  if (player.Touch().WasReleasedThisFrame()) EndInput();
  if (!_isTouch) return;
  engine::ui::RectTransform* circle = _rectCircle.Get();
  engine::ui::RectTransform* stick = _rectStick.Get();
  if (circle == nullptr || stick == nullptr) return;

  const glm::vec2 p = _playerInput->TouchPosition();
  const engine::Vec3 base = circle->Position();
  engine::Vec3 offset{p.x - base.x, p.y - base.y, -base.z};
  const auto limit = static_cast<float>(_limitOffsetStickImage);
  // Shortens the offset but keeps its angle: with a limit of 50, (60, 80, 0) has length 100 and
  // becomes (30, 40, 0), giving the direction (0.6, 0.8, 0). The limit is positive, so normalize
  // never gets a zero vector.
  if (glm::length(offset) > limit) offset = glm::normalize(offset) * limit;

  const float dt = engine::Time::SmoothDeltaTime();
  // The clamp keeps a long frame from carrying the knob past its goal; 0.02 s at speed 10 covers a
  // fifth of the remaining way.
  const float stickFactor = std::clamp(dt * _speedStickImage, 0.0f, 1.0f);
  stick->SetAnchoredPosition(glm::mix(stick->anchoredPosition(), glm::vec2(offset.x, offset.y), stickFactor));
  // Taken from the offset, not from the knob's smoothed position, so steering does not lag behind
  // the finger.
  _direction = offset / limit;
  const float speedReset = _gameSetting ? _gameSetting->JoystickSpeedReset() : 0.0f;
  const float baseFactor = std::clamp(dt * speedReset, 0.0f, 1.0f);
  // The circle drifts towards the finger, so a finger held still gives a shrinking offset in later
  // frames. Without a GameSetting the factor is 0 and the circle stays put.
  circle->SetPosition(glm::mix(base, engine::Vec3{p.x, p.y, 0.0f}, baseFactor));
  UpdateDirection();
}

void JoystickVirtual::OnDestroy() {
  // The listener is kept by address, so it must still exist when the joystick is destroyed.
  if (_listenerInput != nullptr && _stateToken) _listenerInput->StateChanged.Remove(*_stateToken);
  _stateToken.reset();
}

}  // namespace game
