// CultureInfo: the few number-format facts of a culture that framework texts use (decimal and
// group separators, negative sign). Passed explicitly wherever a text follows the player's
// culture, so nothing depends on the process-wide C++ locale. A value type; any thread.
#pragma once

#include <string>

namespace vorn {

struct CultureInfo {
  // Culture name ("" for the invariant culture, "ru-RU", "de-DE").
  std::string name;
  // Between the whole part and the decimals.
  std::string decimalSeparator = ".";
  // Between groups of three whole digits.
  std::string groupSeparator = ",";
  // In front of a negative number.
  std::string negativeSign = "-";

  // The culture-independent format: point for decimals, comma for groups.
  [[nodiscard]] static const CultureInfo& Invariant();
  // Russian (Russia): comma for decimals, a no-break space for groups.
  [[nodiscard]] static const CultureInfo& Russian();
  // German (Germany): comma for decimals, point for groups.
  [[nodiscard]] static const CultureInfo& German();
};

}  // namespace vorn
