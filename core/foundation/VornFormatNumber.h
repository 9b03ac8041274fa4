// VornFormatNumber: compact text of an integer with a K, M or B suffix ("1.23K", "2.14B"),
// cut (not rounded) to two decimals in the lowest K and M bands, one in the middle bands and
// none in the top ones, with the decimal separator of the culture passed in.
// Depends on CultureInfo. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/foundation/CultureInfo.h"

namespace vorn {

class VornFormatNumber {
 public:
  // Below 1000 (negatives included) the plain number; from 1000 on, thousands, millions or
  // billions with a suffix.
  [[nodiscard]] static std::string FormatNumber(int32_t n, const CultureInfo& culture);
};

}  // namespace vorn
