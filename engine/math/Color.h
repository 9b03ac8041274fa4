// Color: a linear RGBA colour of four floats, the named colours the game uses, lerps and
// parsing of "#RRGGBB" / "#RRGGBBAA" text. Depends on the standard library only.
// A value type: any thread may use it.
#pragma once

#include <string_view>

namespace engine {

// An RGBA colour with components nominally in [0, 1]; white and opaque by default.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  // Named colours, all opaque except Clear.
  [[nodiscard]] static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // #FFEB04: a warm yellow that reads better on white than pure (1, 1, 0).
  [[nodiscard]] static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
  [[nodiscard]] static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  [[nodiscard]] static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  // Transparent black.
  [[nodiscard]] static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Parses "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case, each channel byte / 255.
  // Throws std::invalid_argument for any other text.
  [[nodiscard]] static Color FromHex(std::string_view text);

  // The same colour with alpha replaced.
  [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Approximate equality, as for vectors: the squared distance of the four components is below
// 9.99999944e-11, so colours that went through a lerp or a parse still compare equal.
[[nodiscard]] bool operator==(const Color& x, const Color& y);
[[nodiscard]] bool operator!=(const Color& x, const Color& y);

// Component-wise x + (y - x) * t with t clamped to [0, 1].
[[nodiscard]] Color Lerp(const Color& x, const Color& y, float t);
// Component-wise x + (y - x) * t for any t.
[[nodiscard]] Color LerpUnclamped(const Color& x, const Color& y, float t);
// Component-wise product (tinting).
[[nodiscard]] Color operator*(const Color& x, const Color& y);
// All four components scaled by s.
[[nodiscard]] Color operator*(const Color& x, float s);

}  // namespace engine
