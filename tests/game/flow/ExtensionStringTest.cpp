// Tests of the compact money text: every band edge, ties that round away from zero, the
// 32-bit limits, and the float overload's general text below 1,000.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/flow/ExtensionString.h"
#include "tests/support/CaseNames.h"

namespace game {
namespace {

// Two value-parameterized tables pin the exact text of ExtensionString::FormatNumber, one for the
// 32-bit integer overload and one for the float overload. Each row pairs an input with its
// expected text, and one test body per overload compares the two. Values below 1,000, negative
// ones included, carry no suffix; larger ones are shortened with K, M or B.
struct IntCase {
  std::int32_t n;
  const char* text;
};

class FormatNumberInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(FormatNumberInt, GivesTheCompactText) {
  EXPECT_EQ(ExtensionString::FormatNumber(GetParam().n), GetParam().text) << "n = " << GetParam().n;
}

// The top of a suffix band does not round into the next suffix: 999,999 gives 999K and 999,999,999
// gives 999M. Inside a band it can gain a digit, as 9,999 gives 10K. The 32-bit minimum has no
// positive counterpart in its type, so a formatter that negated its input would overflow there.
INSTANTIATE_TEST_SUITE_P(
    Bands, FormatNumberInt,
    ::testing::Values(IntCase{0, "0"}, IntCase{999, "999"}, IntCase{-5, "-5"}, IntCase{-1'000'000, "-1000000"},
                      IntCase{std::numeric_limits<std::int32_t>::min(), "-2147483648"},
                      // 1,000 - 5 = 995 shows 1K, not 0.995 cut to 0.9K.
                      IntCase{1'000, "1K"}, IntCase{1'054, "1K"},
                      // 1,050 is an exact tie at one decimal: away from zero.
                      IntCase{1'055, "1.1K"}, IntCase{1'500, "1.5K"}, IntCase{1'950, "1.9K"}, IntCase{1'955, "2K"},
                      IntCase{9'999, "10K"}, IntCase{10'000, "10K"}, IntCase{12'345, "12.3K"}, IntCase{99'999, "99.9K"},
                      IntCase{100'000, "100K"}, IntCase{123'456, "123K"}, IntCase{999'999, "999K"},
                      IntCase{1'000'000, "1M"}, IntCase{1'234'567, "1.2M"}, IntCase{10'000'000, "10M"},
                      IntCase{123'456'789, "123M"}, IntCase{999'999'999, "999M"}, IntCase{1'000'000'000, "1B"},
                      IntCase{1'234'567'890, "1.23B"}, IntCase{2'000'000'000, "2B"},
                      IntCase{std::numeric_limits<std::int32_t>::max(), "2.14B"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{}", c.n); }));

struct FloatCase {
  float n;
  const char* text;
};

class FormatNumberFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatNumberFloat, GivesTheCompactText) {
  EXPECT_EQ(ExtensionString::FormatNumber(GetParam().n), GetParam().text) << "n = " << GetParam().n;
}

// The exponent form starts at 0.00001 on the small side, while 0.0001 stays plain; among
// negatives, -1,500,000 stays plain and -15,000,000 does not. 3e9 lies beyond the 32-bit integer
// range, so this overload cannot narrow its input to that type.
INSTANTIATE_TEST_SUITE_P(Bands, FormatNumberFloat,
                         ::testing::Values(FloatCase{999.5f, "999.5"}, FloatCase{0.0f, "0"}, FloatCase{-0.25f, "-0.25"},
                                           FloatCase{0.1f, "0.1"}, FloatCase{0.0001f, "0.0001"},
                                           FloatCase{0.00001f, "1E-05"}, FloatCase{-1'500'000.0f, "-1500000"},
                                           FloatCase{-15'000'000.0f, "-1.5E+07"}, FloatCase{1'000.0f, "1K"},
                                           FloatCase{1'055.0f, "1.1K"}, FloatCase{1'500.5f, "1.5K"},
                                           FloatCase{999'999.0f, "999K"}, FloatCase{1'234'567.0f, "1.2M"},
                                           FloatCase{2e9f, "2B"}, FloatCase{3e9f, "3B"}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{}", c.n); }));

// A plain TEST can share the fixture's name because the parameterized tests register under the
// Bands/ prefix and so form a separate suite.
TEST(FormatNumberFloat, TextsOfValuesThatAreNotFinite) {
  EXPECT_EQ(ExtensionString::FormatNumber(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(ExtensionString::FormatNumber(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(ExtensionString::FormatNumber(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
}  // namespace game
