// The built-in cultures. Immutable after first use; any thread.
#include "core/foundation/CultureInfo.h"

namespace vorn {

// Each accessor returns a reference to its own function-local static, built on the first call
// under the language's thread-safe initialisation, so repeated calls share one object and callers
// can hold the reference without copying it.
const CultureInfo& CultureInfo::Invariant() {
  static const CultureInfo culture{.name = "", .decimalSeparator = ".", .groupSeparator = ",", .negativeSign = "-"};
  return culture;
}

const CultureInfo& CultureInfo::Russian() {
  static const CultureInfo culture{
      .name = "ru-RU", .decimalSeparator = ",", .groupSeparator = "\u00A0", .negativeSign = "-"};
  return culture;
}

const CultureInfo& CultureInfo::German() {
  static const CultureInfo culture{
      .name = "de-DE", .decimalSeparator = ",", .groupSeparator = ".", .negativeSign = "-"};
  return culture;
}

}  // namespace vorn
