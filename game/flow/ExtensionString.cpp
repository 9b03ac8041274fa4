// ExtensionString: band choice, rounding half away from zero on exact decimal digits, and the
// shortest general text of a float. Depends on fmt and <charconv>. Any thread.
#include "game/flow/ExtensionString.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace game {
namespace {

struct Band {
  double upper;     // the band holds values below this
  double subtract;  // taken off before formatting, so a band's top value never rounds past it
  double divisor;   // 1,000 for K, 1,000,000 for M, 1,000,000,000 for B
  int decimals;     // at most this many; trailing zeros are dropped
  char suffix;
};

constexpr std::array<Band, 7> kBands{{
    {1e4, 5, 1e3, 1, 'K'},
    {1e5, 50, 1e3, 1, 'K'},
    {1e6, 500, 1e3, 0, 'K'},
    {1e7, 5e3, 1e6, 1, 'M'},
    {1e8, 5e4, 1e6, 1, 'M'},
    {1e9, 5e5, 1e6, 0, 'M'},
    {INFINITY, 5e6, 1e9, 2, 'B'},
}};

const Band& BandOf(double n) {
  for (const Band& band : kBands)
    if (n < band.upper) return band;
  return kBands.back();
}

// `digits` is the rounded value times 10^decimals as decimal text; inserts the point and
// drops trailing zeros (and a bare point).
std::string WithPoint(std::string digits, int decimals, char suffix) {
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - places);
  std::string fraction = digits.substr(digits.size() - places);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) whole += "." + fraction;
  whole += suffix;
  return whole;
}

double PowerOfTen(int decimals) { return decimals == 0 ? 1.0 : decimals == 1 ? 10.0 : 100.0; }

// The shortest round-trip digits of the float, shown fixed for exponents -5 < e < 7 and
// scientific ("1.5E+07", "1E-05") otherwise, as the general text of a single does.
std::string GeneralText(float n) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n, std::chars_format::scientific);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  if (digits == "0") return negative ? "-0" : "0";
  std::string out = negative ? "-" : "";
  if (exponent > -5 && exponent < 7) {
    if (exponent < 0) {
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
      const auto whole = static_cast<std::size_t>(exponent + 1);
      if (digits.size() <= whole) {
        out += digits + std::string(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole) + "." + digits.substr(whole);
      }
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) {
    // Appended in place: GCC 12 takes `"." + digits.substr(1)` for an overlapping copy in
    // optimised builds (-Wrestrict).
    out += '.';
    out.append(digits, 1);
  }
  out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out;
}

}  // namespace

std::string ExtensionString::FormatNumber(std::int32_t n) {
  if (n < 1000) return fmt::format("{}", n);
  const Band& band = BandOf(n);
  // Exact integer arithmetic: the value and the divisor are whole, so half is exact too.
  const auto value = static_cast<std::int64_t>(n) - static_cast<std::int64_t>(band.subtract);
  const auto divisor = static_cast<std::int64_t>(band.divisor);
  const auto scale = static_cast<std::int64_t>(PowerOfTen(band.decimals));
  const std::int64_t rounded = (value * scale * 2 + divisor) / (divisor * 2);
  return WithPoint(fmt::format("{}", rounded), band.decimals, band.suffix);
}

std::string ExtensionString::FormatNumber(float n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  if (n < 1000.0f) return GeneralText(n);
  const Band& band = BandOf(n);
  // The subtraction happens in single precision, as the value's own type.
  const float value = n - static_cast<float>(band.subtract);
  // A float times 10 or 100 is exact in double, and a correctly rounded division keeps an
  // exact half exact, so std::round sees the true tie.
  const double rounded = std::round(static_cast<double>(value) * PowerOfTen(band.decimals) / band.divisor);
  return WithPoint(fmt::format("{:.0f}", rounded), band.decimals, band.suffix);
}

}  // namespace game
