// The compact number bands. Each band first subtracts half of its last shown digit and then
// rounds half away from zero, which together cut the value to the shown decimals; all of it in
// integers, so no binary fraction ever shows. Any thread.
#include "core/foundation/VornFormatNumber.h"

#include <fmt/format.h>

namespace vorn {
namespace {

struct Band {
  int64_t from;      // smallest n of the band
  int64_t subtract;  // half of the last shown digit
  int64_t divisor;   // 1000, 1'000'000 or 1'000'000'000
  int decimals;      // at most this many decimals
  const char* suffix;
};

constexpr Band kBands[] = {
    {1'000'000'000, 5'000'000, 1'000'000'000, 2, "B"},
    {100'000'000, 500'000, 1'000'000, 0, "M"},
    {10'000'000, 50'000, 1'000'000, 1, "M"},
    {1'000'000, 5'000, 1'000'000, 2, "M"},
    {100'000, 500, 1'000, 0, "K"},
    {10'000, 50, 1'000, 1, "K"},
    {1'000, 5, 1'000, 2, "K"},
};

std::string Plain(int64_t n, const CultureInfo& culture) {
  return n < 0 ? culture.negativeSign + fmt::format("{}", -n) : fmt::format("{}", n);
}

}  // namespace

std::string VornFormatNumber::FormatNumber(int32_t n, const CultureInfo& culture) {
  for (const Band& band : kBands) {
    if (n < band.from) continue;
    int64_t unit = band.divisor;  // value of the last shown digit
    int64_t scale = 1;            // 10^decimals
    for (int d = 0; d < band.decimals; ++d) {
      unit /= 10;
      scale *= 10;
    }
    const int64_t value = static_cast<int64_t>(n) - band.subtract;
    int64_t digits = value / unit;
    if (2 * (value % unit) >= unit) ++digits;
    const int64_t whole = digits / scale;
    int64_t fraction = digits % scale;
    int shown = band.decimals;
    while (shown > 0 && fraction % 10 == 0) {
      fraction /= 10;
      --shown;
    }
    std::string text = fmt::format("{}", whole);
    if (shown > 0) text += culture.decimalSeparator + fmt::format("{:0{}}", fraction, shown);
    return text + band.suffix;
  }
  return Plain(n, culture);
}

}  // namespace vorn
