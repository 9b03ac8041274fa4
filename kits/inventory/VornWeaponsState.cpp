// VornWeaponsState: the stat text. Depends on fmt and CultureInfo. Any thread.
#include "kits/inventory/VornWeaponsState.h"

#include <cmath>

#include <fmt/format.h>

namespace vorn {

std::string VornWeaponsState::GetTextData(const CultureInfo& culture) const {
  if (valueState == 0.0f) return "-";
  // "0.0": at least one whole digit, one decimal, halves away from zero, no group separators.
  std::string number;
  if (std::isnan(valueState)) {
    number = "NaN";
  } else if (std::isinf(valueState)) {
    number = valueState < 0 ? culture.negativeSign + "Infinity" : "Infinity";
  } else {
    const double tenths = std::round(static_cast<double>(valueState) * 10.0);
    const double magnitude = std::fabs(tenths);
    const std::string digits = fmt::format("{:.0f}", std::floor(magnitude / 10.0));
    const int decimal = static_cast<int>(std::fmod(magnitude, 10.0));
    number = (tenths < 0 ? culture.negativeSign : "") + digits + culture.decimalSeparator + std::to_string(decimal);
  }
  return prefix + number + suffix;
}

}  // namespace vorn
