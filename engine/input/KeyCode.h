// KeyCode: the keyboard keys the engine knows, and their names in binding paths
// ("<Keyboard>/escape", "<Keyboard>/w", "<Keyboard>/#(W)"). Depends on the standard library.
// Pure functions: any thread may call them.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys by their position on a US layout; contiguous from 0 so they index arrays.
enum class KeyCode : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Escape,
  Return,
  Space,
  Tab,
  Backspace,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count  // not a key: the number of key codes
};

// Number of key codes, for tables indexed by key.
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The control name of a key in binding paths ("escape", "w", "upArrow"); "none" for None.
[[nodiscard]] std::string_view KeyControlName(KeyCode key);
// The key a keyboard control name means, case-insensitive: control names ("escape", "enter",
// "leftArrow") and the character form "#(W)"; empty when no key has that name.
[[nodiscard]] std::optional<KeyCode> KeyFromControlName(std::string_view name);

}  // namespace engine
