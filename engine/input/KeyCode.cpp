// KeyCode: the table of key control names and the lookup from binding-path names.
// Depends on the standard library only. Any thread.
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

#include "engine/core/TextCompare.h"

namespace engine {

namespace {

// Names of the non-letter, non-digit keys in enum order from Escape.
constexpr std::array<std::string_view, 28> kNamedKeys = {
    "escape",    "enter",     "space",      "tab",       "backspace",  "delete",   "upArrow",
    "downArrow", "leftArrow", "rightArrow", "leftShift", "rightShift", "leftCtrl", "rightCtrl",
    "leftAlt",   "rightAlt",  "f1",         "f2",        "f3",         "f4",       "f5",
    "f6",        "f7",        "f8",         "f9",        "f10",        "f11",      "f12"};

constexpr std::array<std::string_view, 26> kLetters = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                                       "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
constexpr std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Other spellings found in action-map files.
constexpr std::array<std::pair<std::string_view, KeyCode>, 4> kAliases = {{{"return", KeyCode::Return},
                                                                           {"leftControl", KeyCode::LeftControl},
                                                                           {"rightControl", KeyCode::RightControl},
                                                                           {"esc", KeyCode::Escape}}};

}  // namespace

std::string_view KeyControlName(KeyCode key) {
  const int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return kLetters[static_cast<size_t>(k - static_cast<int>(KeyCode::A))];
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
    return kDigits[static_cast<size_t>(k - static_cast<int>(KeyCode::Alpha0))];
  }
  if (key >= KeyCode::Escape && key <= KeyCode::F12) {
    return kNamedKeys[static_cast<size_t>(k - static_cast<int>(KeyCode::Escape))];
  }
  return "none";
}

std::optional<KeyCode> KeyFromControlName(std::string_view name) {
  // "#(W)" names a key by the character it types; on the layouts we support that is the
  // key of the same name.
  if (name.size() == 4 && name.substr(0, 2) == "#(" && name[3] == ')') name = name.substr(2, 1);
  for (int k = static_cast<int>(KeyCode::A); k < kKeyCodeCount; ++k) {
    if (EqualsIgnoreCase(name, KeyControlName(static_cast<KeyCode>(k)))) return static_cast<KeyCode>(k);
  }
  for (const auto& [alias, key] : kAliases)
    if (EqualsIgnoreCase(name, alias)) return key;
  return std::nullopt;
}

}  // namespace engine
