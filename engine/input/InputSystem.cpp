// InputSystem: event application, device readings and the action-map update pass.
// Depends on engine/core World, ScriptedInput and InputActionMap. Main thread only.
#include "engine/input/InputSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

// Keeps the keyboard and mouse state for the current frame and drives the action maps from it.
// Each OnInput clears the per-frame flags and motion, applies the source's events in order, and
// only then updates the registered maps, so they see the finished state. Read turns that state
// into one uniform reading for any control, with touch served from the mouse state. Held flags and
// the pointer position carry over between frames; down, up, motion and scroll do not.
InputSystem::InputSystem() : _source(std::make_unique<ScriptedInput>()), _devices{"Keyboard", "Mouse", "Touchscreen"} {}

InputSystem::~InputSystem() {
  // Null entries are maps that unregistered since the last input pass.
  for (InputActionMap* map : _maps)
    if (map != nullptr) map->DetachFromSystem();
}

InputSystem& InputSystem::Current() { return World::Current().System<InputSystem>(); }

void InputSystem::SetSource(std::unique_ptr<IInputSource> source) {
  // Refusing null here keeps _source always set, which Source and OnInput rely on when they
  // dereference it unchecked.
  if (!source) throw std::invalid_argument("InputSystem::SetSource: the source is null; pass a source object");
  _source = std::move(source);
}

ScriptedInput& InputSystem::Scripted() const {
  auto* scripted = dynamic_cast<ScriptedInput*>(_source.get());
  if (scripted == nullptr) {
    throw std::logic_error("InputSystem::Scripted: a device source is installed; script input only in headless runs");
  }
  return *scripted;
}

bool InputSystem::HasDevice(std::string_view name) const {
  // The comparison is case-sensitive: "keyboard" does not find "Keyboard".
  return std::find(_devices.begin(), _devices.end(), name) != _devices.end();
}

void InputSystem::AddDevice(const std::string& name) {
  if (!HasDevice(name)) _devices.push_back(name);
}

void InputSystem::RemoveDevice(std::string_view name) {
  // Only the presence list changes. Button state is kept, and Read hides it until the device is
  // added again.
  std::erase_if(_devices, [&](const std::string& d) { return d == name; });
}

const ButtonState& InputSystem::Key(KeyCode key) const {
  const int k = static_cast<int>(key);
  // None passes this check and reads as released, since Apply never touches slot 0.
  if (k < 0 || k >= kKeyCodeCount) throw std::out_of_range(fmt::format("key: {} is not a key code", k));
  return _keys[static_cast<size_t>(k)];
}

bool InputSystem::AnyKeyHeld() const {
  // Starts at 1 to skip the slot of KeyCode::None.
  return std::any_of(_keys.begin() + 1, _keys.end(), [](const ButtonState& b) { return b.held; });
}

bool InputSystem::AnyKeyDown() const {
  return std::any_of(_keys.begin() + 1, _keys.end(), [](const ButtonState& b) { return b.down; });
}

const ButtonState& InputSystem::MouseButton(int button) const {
  if (button < 0 || button >= kMouseButtons) {
    throw std::out_of_range(
        fmt::format("button: {} is not a mouse button; use 0 (left), 1 (right) or 2 (middle)", button));
  }
  return _mouse[static_cast<size_t>(button)];
}

ControlReading InputSystem::Read(const InputControl& control) const {
  ControlReading r;
  r.isVector = control.IsVector();
  // Returns after isVector is set, so a control of an absent device still reports its kind, with
  // zero values.
  if (!HasDevice(control.device)) return r;
  auto button = [&r](const ButtonState& b) {
    r.magnitude = b.held ? 1.0f : 0.0f;
    r.value = Vec2(r.magnitude, 0.0f);
    r.downThisFrame = b.down;
    r.upThisFrame = b.up;
  };
  auto vector = [&r](Vec2 v) {
    r.value = v;
    r.magnitude = glm::length(v);
  };
  switch (control.kind) {
    case ControlKind::Key:
      button(Key(control.key));
      break;
    case ControlKind::AnyKey:
      // The down flag is set by a new key even while another is held. No release is flagged; the
      // end shows only as the magnitude dropping to 0 once no key is held.
      button({.held = AnyKeyHeld(), .down = AnyKeyDown(), .up = false});
      break;
    case ControlKind::MouseButton:
      button(MouseButton(control.button));
      break;
    case ControlKind::TouchPress:
      button(_mouse[0]);
      break;  // the left button stands in for the finger
    case ControlKind::MousePosition:
    case ControlKind::TouchPosition:
      vector(_mousePosition);
      break;
    case ControlKind::MouseDelta:
      vector(_mouseDelta);
      break;
    case ControlKind::TouchDelta:
      // The release frame still counts, so the last motion of a drag is not lost. The value is the
      // whole frame's motion, including any part before the press.
      vector(_mouse[0].held || _mouse[0].up ? _mouseDelta : Vec2(0.0f));
      break;
    case ControlKind::MouseScroll:
      vector(_scroll);
      break;
  }
  return r;
}

void InputSystem::RegisterMap(InputActionMap& map) {
  // Registering twice keeps the first position, so a map is updated once per frame.
  if (std::find(_maps.begin(), _maps.end(), &map) == _maps.end()) _maps.push_back(&map);
}

void InputSystem::UnregisterMap(InputActionMap& map) {
  // Nulled rather than erased: the update pass may be walking the list.
  std::replace(_maps.begin(), _maps.end(), &map, static_cast<InputActionMap*>(nullptr));
}

void InputSystem::Press(ButtonState& b) {
  // A repeated press of a held button raises no new down flag. A press and lift within one frame
  // leave down and up both true and held false.
  if (!b.held) b.down = true;
  b.held = true;
}

void InputSystem::Lift(ButtonState& b) {
  if (b.held) b.up = true;
  b.held = false;
}

void InputSystem::Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
      // None is skipped to keep slot 0 released; a code outside the table makes at() throw.
      if (e.key != KeyCode::None) Press(_keys.at(static_cast<size_t>(e.key)));
      break;
    case InputEventType::KeyUp:
      if (e.key != KeyCode::None) Lift(_keys.at(static_cast<size_t>(e.key)));
      break;
    case InputEventType::MouseButtonDown:
      // A negative index becomes a huge size_t, so at() throws for it as well.
      Press(_mouse.at(static_cast<size_t>(e.button)));
      break;
    case InputEventType::MouseButtonUp:
      Lift(_mouse.at(static_cast<size_t>(e.button)));
      break;
    case InputEventType::MouseMove:
      // Must run before the position is overwritten. Moves add up: from (0,0) to (10,0) and then
      // (10,5) gives a delta of (10,5).
      _mouseDelta += e.position - _mousePosition;
      _mousePosition = e.position;
      break;
    case InputEventType::MouseScroll:
      _scroll += e.scroll;
      break;
  }
}

void InputSystem::OnInput() {
  // Advanced before the maps update, so they are handed the number of the frame being processed.
  ++_updateFrame;
  for (ButtonState& b : _keys) b.down = b.up = false;
  for (ButtonState& b : _mouse) b.down = b.up = false;
  _mouseDelta = Vec2(0.0f);
  _scroll = Vec2(0.0f);
  // Runs after the flags are cleared, so the up flags set here last the whole frame, and before
  // polling, so a key pressed again this frame ends up held with both up and down set.
  if (_releaseAllNextFrame) {
    for (ButtonState& b : _keys) Lift(b);
    for (ButtonState& b : _mouse) Lift(b);
    _releaseAllNextFrame = false;
  }
  // A source may append to the list, as ScriptedInput does, so last frame's events must go first
  // or they would be applied again.
  _events.clear();
  _source->Poll(_events);
  for (const InputEvent& e : _events) Apply(e);

  // Maps may enable or disable maps from their callbacks; new ones wait for the next frame.
  const size_t count = _maps.size();
  // Walks by index because a callback that registers a map can reallocate the vector. Each entry
  // is read afresh, so a map unregistered earlier in the pass is skipped.
  for (size_t i = 0; i < count; ++i)
    if (InputActionMap* map = _maps[i]) map->Update(*this, _updateFrame);
  // Removed entries are dropped only here, once no loop is using the indices.
  std::erase(_maps, nullptr);
}

void InputSystem::OnApplicationPause(bool paused) {
  // The release waits for the next OnInput; done now, its up flags would be cleared there before a
  // map saw them.
  if (paused) _releaseAllNextFrame = true;
}

}  // namespace engine
