// Contrast of text colours in tests: relative luminance and contrast ratio as the web's
// accessibility guidelines define them, and a colour drawn over another. Pure functions.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"

namespace engine::testing {

inline double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double Luminance(const engine::Color& c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
inline double Contrast(const engine::Color& a, const engine::Color& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` blended over an opaque `below` by top's alpha.
inline engine::Color Over(const engine::Color& top, const engine::Color& below) {
  const float a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1.0f};
}

}  // namespace engine::testing
