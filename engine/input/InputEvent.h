// InputEvent: one device change as a backend or a script reports it (a key went down, the
// mouse moved). The input system applies a frame's events in order. A value type; any thread.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Glm.h"

namespace engine {

enum class InputEventType { KeyDown, KeyUp, MouseButtonDown, MouseButtonUp, MouseMove, MouseScroll };

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  KeyCode key = KeyCode::None;  // KeyDown, KeyUp
  int button = 0;               // MouseButtonDown/Up: 0 left, 1 right, 2 middle
  Vec2 position{0.0f, 0.0f};    // MouseMove: new pointer position in screen pixels, origin bottom-left
  Vec2 scroll{0.0f, 0.0f};      // MouseScroll: wheel steps

  // Shorthands for building events.
  [[nodiscard]] static InputEvent KeyDown(KeyCode k) { return {.type = InputEventType::KeyDown, .key = k}; }
  [[nodiscard]] static InputEvent KeyUp(KeyCode k) { return {.type = InputEventType::KeyUp, .key = k}; }
  [[nodiscard]] static InputEvent ButtonDown(int b) { return {.type = InputEventType::MouseButtonDown, .button = b}; }
  [[nodiscard]] static InputEvent ButtonUp(int b) { return {.type = InputEventType::MouseButtonUp, .button = b}; }
  [[nodiscard]] static InputEvent MoveTo(Vec2 p) { return {.type = InputEventType::MouseMove, .position = p}; }
  [[nodiscard]] static InputEvent Scroll(Vec2 s) { return {.type = InputEventType::MouseScroll, .scroll = s}; }
};

}  // namespace engine
