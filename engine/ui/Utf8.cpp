// Utf8: the decoder. Depends on the standard library only. Any thread.
#include "engine/ui/Utf8.h"

namespace engine::ui {

// Walks UTF-8 bytes from front to back, taking the sequence length from each lead byte and
// appending either one checked code point or a replacement.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, min = 0x10000;
    }
    bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const unsigned char c = byte(i + static_cast<size_t>(k));
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 yields 0, below 0x80.
    ok = ok && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (ok) {
      out.push_back(cp);
      i += static_cast<size_t>(length);
    } else {
      out.push_back(kReplacementCharacter);
      // Advancing one byte lets decoding resume inside a broken sequence: E2 82 41 gives two
      // replacements, then 'A'.
      ++i;
    }
  }
  return out;
}

}  // namespace engine::ui
