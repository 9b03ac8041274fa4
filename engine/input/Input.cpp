// Input: the facade's readings of the current InputSystem.
// Depends on InputSystem. Main thread only.
#include "engine/input/Input.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Answers polling questions by asking the current InputSystem on every call and keeps no state of
// its own. Keys, buttons and pointer values pass through almost unchanged, axes are computed from
// them, and the one touch is built from the left button and the pointer. This helper turns two
// held flags into -1, 0 or 1; opposite directions held together cancel to 0.
float Digital(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

}  // namespace

bool Input::GetKey(KeyCode key) { return InputSystem::Current().Key(key).held; }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::Current().Key(key).down; }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::Current().Key(key).up; }
bool Input::AnyKey() {
  const InputSystem& s = InputSystem::Current();
  return s.AnyKeyHeld() || s.MouseButton(0).held || s.MouseButton(1).held || s.MouseButton(2).held;
}
bool Input::AnyKeyDown() {
  const InputSystem& s = InputSystem::Current();
  return s.AnyKeyDown() || s.MouseButton(0).down || s.MouseButton(1).down || s.MouseButton(2).down;
}

bool Input::GetMouseButton(int button) { return InputSystem::Current().MouseButton(button).held; }
bool Input::GetMouseButtonDown(int button) { return InputSystem::Current().MouseButton(button).down; }
bool Input::GetMouseButtonUp(int button) { return InputSystem::Current().MouseButton(button).up; }

Vec3 Input::mousePosition() {
  const Vec2 p = InputSystem::Current().MousePosition();
  return Vec3(p.x, p.y, 0.0f);
}
Vec2 Input::mouseDelta() { return InputSystem::Current().MouseDelta(); }
Vec2 Input::mouseScrollDelta() { return InputSystem::Current().MouseScroll(); }
bool Input::mousePresent() { return InputSystem::Current().HasDevice("Mouse"); }

float Input::GetAxis(std::string_view name) {
  const InputSystem& s = InputSystem::Current();
  auto held = [&s](KeyCode k) { return s.Key(k).held; };
  // A pointer motion of 30 pixels to the right in this frame reads as 3.0.
  if (name == "Mouse X") return s.MouseDelta().x * kMouseAxisScale;
  if (name == "Mouse Y") return s.MouseDelta().y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return s.MouseScroll().y;
  if (name == "Horizontal") {
    return Digital(held(KeyCode::LeftArrow) || held(KeyCode::A), held(KeyCode::RightArrow) || held(KeyCode::D));
  }
  if (name == "Vertical") {
    return Digital(held(KeyCode::DownArrow) || held(KeyCode::S), held(KeyCode::UpArrow) || held(KeyCode::W));
  }
  // Names are compared exactly, so "horizontal" in lower case ends up here as well.
  throw std::invalid_argument(fmt::format(
      "Input::GetAxis: no axis named '{}'; use Mouse X, Mouse Y, Mouse ScrollWheel, Horizontal or Vertical", name));
}

int Input::touchCount() {
  const InputSystem& s = InputSystem::Current();
  if (!s.HasDevice("Touchscreen")) return 0;
  const ButtonState& left = s.MouseButton(0);
  // The release frame still counts as a touch; without it GetTouch(0) would throw in the one frame
  // that has to report Ended.
  return left.held || left.up ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) {
    throw std::out_of_range(
        fmt::format("index: touch {} does not exist; {} touches this frame, check touchCount", index, touchCount()));
  }
  const InputSystem& s = InputSystem::Current();
  const ButtonState& left = s.MouseButton(0);
  Touch t;
  t.position = s.MousePosition();
  t.deltaPosition = s.MouseDelta();
  // Up is tested before down because a quick tap sets both. Reporting Began for it would leave the
  // touch without an Ended, since it no longer exists in the next frame.
  if (left.up) {
    t.phase = TouchPhase::Ended;
  } else if (left.down) {
    t.phase = TouchPhase::Began;
  } else {
    t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
  }
  return t;
}

}  // namespace engine
