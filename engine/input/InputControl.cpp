// InputControl: the binding-path parser. Depends on KeyCode. Pure: any thread.
#include "engine/input/InputControl.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Turns a binding path into a control description that InputSystem can read. ParseControlPath cuts
// the text into a device and a control name, then hands the name to the lookup for that device.
// Mouse and touch names are lowercased first because their tables hold lowercase text compared
// exactly, while the key lookup ignores case itself.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<InputControl> MouseControl(const std::string& name) {
  // Built once and shared by later calls. The device stays blank here and is filled in on the copy
  // that is returned.
  static const std::array<std::pair<std::string_view, InputControl>, 7> kMouse = {{
      {"position", {.kind = ControlKind::MousePosition, .device = ""}},
      {"delta", {.kind = ControlKind::MouseDelta, .device = ""}},
      {"scroll", {.kind = ControlKind::MouseScroll, .device = ""}},
      {"leftbutton", {.kind = ControlKind::MouseButton, .button = 0, .device = ""}},
      {"press", {.kind = ControlKind::MouseButton, .button = 0, .device = ""}},
      {"rightbutton", {.kind = ControlKind::MouseButton, .button = 1, .device = ""}},
      {"middlebutton", {.kind = ControlKind::MouseButton, .button = 2, .device = ""}},
  }};
  for (const auto& [n, c] : kMouse) {
    if (n == name) {
      InputControl control = c;
      control.device = "Mouse";
      return control;
    }
  }
  return std::nullopt;
}

std::optional<InputControl> TouchControl(std::string name) {
  // The primary touch's controls are also the touchscreen's own ("<Touchscreen>/press").
  constexpr std::string_view kPrimary = "primarytouch/";
  // "primarytouch/press" becomes "press"; a name without the prefix passes through unchanged.
  if (name.starts_with(kPrimary)) name = name.substr(kPrimary.size());
  InputControl control{.device = "Touchscreen"};
  if (name == "press") {
    control.kind = ControlKind::TouchPress;
  } else if (name == "position") {
    control.kind = ControlKind::TouchPosition;
  } else if (name == "delta") {
    control.kind = ControlKind::TouchDelta;
  } else {
    return std::nullopt;
  }
  return control;
}

}  // namespace

ParsedControlPath ParseControlPath(std::string_view path) {
  ParsedControlPath out;
  // A malformed path returns with both fields empty, whereas a well-formed path with an unknown
  // device or control keeps its device name.
  if (path.size() < 3 || path.front() != '<') return out;
  const size_t close = path.find('>');
  // Requiring '/' right after '>' also guarantees that close + 2 is at most the path's length, so
  // the substr below cannot throw. "<Mouse>/" leaves an empty control name, which matches nothing.
  if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return out;
  // For "<Keyboard>/escape", close is 9: the device is the 8 characters from index 1, and the
  // control name starts at index 11.
  out.device = std::string(path.substr(1, close - 1));
  const std::string device = Lower(out.device);
  const std::string_view rest = path.substr(close + 2);
  if (device == "keyboard") {
    if (Lower(rest) == "anykey") {
      // The stored device uses the fixed spelling rather than the path's, because InputSystem
      // compares device names exactly.
      out.control = InputControl{.kind = ControlKind::AnyKey, .device = "Keyboard"};
    } else if (auto key = KeyFromControlName(rest)) {
      out.control = InputControl{.kind = ControlKind::Key, .key = *key, .device = "Keyboard"};
    }
  } else if (device == "mouse" || device == "pointer") {
    // On the desktop the mouse is the pointer.
    out.control = MouseControl(Lower(rest));
  } else if (device == "touchscreen") {
    out.control = TouchControl(Lower(rest));
  }
  return out;
}

}  // namespace engine
