// Tests of the compact number text under the invariant and a comma-decimal culture.
#include <gtest/gtest.h>

#include <limits>

#include "core/foundation/VornFormatNumber.h"
#include "tests/support/CaseNames.h"

namespace vorn {
namespace {

// Checks how 32-bit integers are shortened to a few digits and a K, M or B suffix. Each table row
// holds a number and its two expected texts, and a single parameterized test formats that number
// under three cultures. The second text serves both comma-decimal cultures.
struct NumberCase {
  int32_t n;
  const char* invariant;
  const char* russian;
};

class VornFormatNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(VornFormatNumberTest, CutsToTheBandsDecimalsInTheCulturesFormat) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(VornFormatNumber::FormatNumber(c.n, CultureInfo::Invariant()), c.invariant) << c.n;
  EXPECT_EQ(VornFormatNumber::FormatNumber(c.n, CultureInfo::Russian()), c.russian) << c.n;
  // German is held to the Russian text because both write the decimal point as a comma.
  EXPECT_EQ(VornFormatNumber::FormatNumber(c.n, CultureInfo::German()), c.russian) << c.n;
}

// Digits are cut, never rounded: 1,239 is 1.239K and shows as 1.23K. The decimals shrink as the
// whole part grows, so 12,345 gives 12.3K and 999,999 gives 999K rather than 1M. Zeros at the end
// are dropped, so 1,005 goes from 1.00K to 1K. Negative numbers stay in full, even the smallest
// int32_t, which has no positive counterpart.
INSTANTIATE_TEST_SUITE_P(
    Table, VornFormatNumberTest,
    ::testing::Values(
        NumberCase{-5'000, "-5000", "-5000"},
        NumberCase{std::numeric_limits<int32_t>::min(), "-2147483648", "-2147483648"}, NumberCase{0, "0", "0"},
        NumberCase{999, "999", "999"}, NumberCase{1'000, "1K", "1K"}, NumberCase{1'234, "1.23K", "1,23K"},
        NumberCase{1'239, "1.23K", "1,23K"}, NumberCase{1'500, "1.5K", "1,5K"}, NumberCase{1'005, "1K", "1K"},
        NumberCase{1'010, "1.01K", "1,01K"}, NumberCase{9'999, "9.99K", "9,99K"}, NumberCase{10'000, "10K", "10K"},
        NumberCase{10'099, "10K", "10K"}, NumberCase{12'345, "12.3K", "12,3K"}, NumberCase{99'999, "99.9K", "99,9K"},
        NumberCase{100'000, "100K", "100K"}, NumberCase{999'999, "999K", "999K"}, NumberCase{1'000'000, "1M", "1M"},
        NumberCase{1'239'999, "1.23M", "1,23M"}, NumberCase{9'999'999, "9.99M", "9,99M"},
        NumberCase{10'000'000, "10M", "10M"}, NumberCase{45'678'901, "45.6M", "45,6M"},
        NumberCase{100'000'000, "100M", "100M"}, NumberCase{999'999'999, "999M", "999M"},
        NumberCase{1'000'000'000, "1B", "1B"}, NumberCase{1'999'999'999, "1.99B", "1,99B"},
        NumberCase{std::numeric_limits<int32_t>::max(), "2.14B", "2,14B"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{}", c.n); }));

}  // namespace
}  // namespace vorn
