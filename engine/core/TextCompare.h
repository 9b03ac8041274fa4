// ASCII case-insensitive comparisons for names, paths and URL schemes (never the locale).
// Any thread.
#pragma once

#include <algorithm>
#include <string_view>

namespace engine {

// The character with A-Z turned into a-z; everything else unchanged.
[[nodiscard]] constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equality of texts ignoring ASCII case.
[[nodiscard]] constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// True when `text` begins with `prefix`, ignoring ASCII case.
[[nodiscard]] constexpr bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace engine
