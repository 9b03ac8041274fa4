// Color: equality, lerps and hex parsing.
// Depends on the standard library only. Pure functions: any thread may call them.
#include "engine/math/Color.h"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Value of one hex digit, or -1. Written out so that parsing never consults a locale.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void ThrowBadHex(std::string_view text) {
  throw std::invalid_argument("Color::FromHex: \"" + std::string(text) +
                              "\" is not a colour; write #RRGGBB or #RRGGBBAA with hexadecimal digits");
}

}  // namespace

Color Color::FromHex(std::string_view text) {
  // The length is tested first, so empty text is rejected before text[0] is read and the digit
  // loop never indexes past the end.
  if (text.size() != 7 && text.size() != 9) ThrowBadHex(text);
  if (text[0] != '#') ThrowBadHex(text);
  // Alpha keeps its 1 when the text has only three digit pairs.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Seven characters give 3 channels and nine give 4, so this never exceeds the array.
  const size_t count = (text.size() - 1) / 2;
  for (size_t i = 0; i < count; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) ThrowBadHex(text);
    // The first digit is the high one: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about
    // 0.502.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

bool operator==(const Color& x, const Color& y) {
  const float dr = x.r - y.r;
  const float dg = x.g - y.g;
  const float db = x.b - y.b;
  const float da = x.a - y.a;
  // The limit is a distance of about 1e-5. Neighbouring byte values lie 1/255 apart, which squares
  // to about 1.5e-5, so they stay different. A NaN component makes the comparison false, even
  // against itself.
  return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

bool operator!=(const Color& x, const Color& y) { return !(x == y); }

Color LerpUnclamped(const Color& x, const Color& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color Lerp(const Color& x, const Color& y, float t) {
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  return LerpUnclamped(x, y, t);
}

Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }

Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }

}  // namespace engine
