// Utf8: decoding UTF-8 text into code points for glyph lookup. Malformed bytes become
// U+FFFD, so a bad string still lays out. Pure functions: any thread.
#pragma once

#include <string>
#include <string_view>

namespace engine::ui {

// The replacement character used for malformed input.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of UTF-8 text; overlong forms, surrogates and truncated sequences decode
// as one U+FFFD per bad byte.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::ui
