// InputControl: a device control named by a binding path ("<Keyboard>/escape",
// "<Mouse>/position", "<Touchscreen>/primaryTouch/press") and the reading of one in a frame.
// Depends on KeyCode and glm. Parsing is pure (any thread); reading goes through InputSystem.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Glm.h"

namespace engine {

enum class ControlKind {
  Key,            // a keyboard key (button)
  AnyKey,         // any keyboard key (button)
  MouseButton,    // a mouse button (button)
  MousePosition,  // pointer position (vector)
  MouseDelta,     // pointer motion this frame (vector)
  MouseScroll,    // wheel this frame (vector)
  TouchPress,     // primary touch contact (button)
  TouchPosition,  // primary touch position (vector)
  TouchDelta,     // primary touch motion this frame (vector)
};

// A resolved control: what to read and which device it belongs to.
struct InputControl {
  ControlKind kind = ControlKind::Key;
  KeyCode key = KeyCode::None;  // Key
  int button = 0;               // MouseButton
  std::string device;           // "Keyboard", "Mouse" or "Touchscreen"

  // True for controls whose value is a 2D vector; the others are buttons (0 or 1).
  [[nodiscard]] bool IsVector() const {
    return kind == ControlKind::MousePosition || kind == ControlKind::MouseDelta || kind == ControlKind::MouseScroll ||
           kind == ControlKind::TouchPosition || kind == ControlKind::TouchDelta;
  }
};

// A control's state in the current frame.
struct ControlReading {
  Vec2 value{0.0f, 0.0f};  // buttons: (0 or 1, 0)
  float magnitude = 0.0f;  // buttons: 0 or 1; vectors: length
  bool isVector = false;
  bool downThisFrame = false;  // buttons: went down during the frame (even if up again)
  bool upThisFrame = false;    // buttons: went up during the frame
};

// Result of parsing a binding path.
struct ParsedControlPath {
  std::string device;                   // device layout without brackets, "" when malformed
  std::optional<InputControl> control;  // empty when the device or control is not one we have
};

// Parses "<Device>/control[/subcontrol]", case-insensitive. Devices we do not have (gamepads,
// pens) give no control, so maps written for more devices still load.
[[nodiscard]] ParsedControlPath ParseControlPath(std::string_view path);

}  // namespace engine
