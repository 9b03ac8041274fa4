// Tests of the tolerant version reading and ordering used by the update check.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/VornVersionCheck.h"
#include "tests/support/CaseNames.h"

namespace vorn {
namespace {

// Two tables drive these tests. PartialCase rows give PartialVersion a text and a piece position
// and state the number it must return; CompareCase rows give a pair of texts and state how they
// must be ordered. Parse is checked directly between the two. Each table runs through its own
// parameterized fixture, where a row arrives through GetParam, so a new rule is covered by adding
// a row rather than a test body.
struct PartialCase {
  std::string version;
  int index;
  int32_t expected;
};

class VornVersionPartialTest : public ::testing::TestWithParam<PartialCase> {};

TEST_P(VornVersionPartialTest, ReadsTheNumberOrZero) {
  const PartialCase& c = GetParam();
  EXPECT_EQ(VornVersionCheck::PartialVersion(c.version, c.index), c.expected) << c.version << " #" << c.index;
}

// The test name is built from the text and the position together, because a text such as "1.4b2"
// stands in two rows and would give the same name twice. The lower bound is written -2147483647 -
// 1 because 2147483648 does not fit a 32-bit int even before the minus is applied.
INSTANTIATE_TEST_SUITE_P(
    Table, VornVersionPartialTest,
    ::testing::Values(PartialCase{"1.4.12f1", 2, 12},     // final-build mark cut
                      PartialCase{"1.4b2", 1, 4},         // beta mark cut
                      PartialCase{"1.4b2", 2, 0},         // nothing left of the patch
                      PartialCase{"2.0.1a7.9", 2, 1},     // everything behind the mark dropped
                      PartialCase{"1.2.3p4", 2, 3},       // patch mark
                      PartialCase{"alpha", 0, 0},         // nothing before the cut
                      PartialCase{"1..3", 0, 1},          // empty piece kept in place
                      PartialCase{"1..3", 1, 0},          //
                      PartialCase{"1..3", 2, 3},          //
                      PartialCase{"1.2.3F1", 2, 0},       // upper case does not cut
                      PartialCase{" 7 . +8 .-9", 0, 7},   // blanks and signs accepted
                      PartialCase{" 7 . +8 .-9", 1, 8},   //
                      PartialCase{" 7 . +8 .-9", 2, -9},  //
                      PartialCase{"1.2", 2, 0},           // too few pieces
                      PartialCase{"", 0, 0},              //
                      PartialCase{"x.y.z", 1, 0},         // letters
                      PartialCase{"1.+.3", 1, 0},         // a lone sign is no number
                      PartialCase{"1.2 3.4", 1, 0},       // inner blank
                      PartialCase{"2147483647.0", 0, 2147483647}, PartialCase{"-2147483648.0", 0, -2147483647 - 1},
                      PartialCase{"2147483648.1", 0, 0},  // out of range
                      PartialCase{"99999999999999999999.1", 0, 0}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{} part {}", c.version, c.index); }));

TEST(VornVersionCheckTest, ParseOfTextsWithoutNumbersIsZero) {
  // Each of the three numbers falls back to 0 by itself, so no text makes this fail. The
  // parentheses around Version{...} keep the macro from taking the commas in the braces as
  // argument separators.
  EXPECT_EQ(VornVersionCheck::Parse(""), (VornVersionCheck::Version{0, 0, 0}));
  EXPECT_EQ(VornVersionCheck::Parse("ccc"), (VornVersionCheck::Version{0, 0, 0}));
  EXPECT_EQ(VornVersionCheck::Parse("3.1.4"), (VornVersionCheck::Version{3, 1, 4}));
}

// Exactly one of the three flags is true in a row; the two "or equal" relations are derived from
// them and need no flags of their own.
struct CompareCase {
  std::string a;
  std::string b;
  bool less;  // LessThan(a, b)
  bool greater;
  bool equal;
};

class VornVersionCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(VornVersionCompareTest, AllRelationsAgree) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(VornVersionCheck::LessThan(c.a, c.b), c.less) << c.a << " < " << c.b;
  EXPECT_EQ(VornVersionCheck::GreaterThan(c.a, c.b), c.greater) << c.a << " > " << c.b;
  EXPECT_EQ(VornVersionCheck::Equal(c.a, c.b), c.equal) << c.a << " == " << c.b;
  // Derived from the strict relations: for "1.2.9" and "1.3" less is true and greater is false, so
  // >= must be false and <= must be true.
  EXPECT_EQ(VornVersionCheck::GreaterThanOrEqual(c.a, c.b), !c.less) << c.a << " >= " << c.b;
  EXPECT_EQ(VornVersionCheck::LessThanOrEqual(c.a, c.b), !c.greater) << c.a << " <= " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Table, VornVersionCompareTest,
    ::testing::Values(CompareCase{"1.2.9", "1.3", true, false, false}, CompareCase{"1.3", "1.2.9", false, true, false},
                      CompareCase{"1.3.0", "1.2.9", false, true, false},
                      CompareCase{"1.2.9", "1.2.9", false, false, true},
                      CompareCase{"1.2", "1.2.0", false, false, true},
                      CompareCase{"1.2.0.7", "1.2.0", false, false, true},
                      CompareCase{"2.0.0", "1.99.99", false, true, false},
                      CompareCase{"1.10.0", "1.9.0", false, true, false},  // numeric, not text
                      CompareCase{"1.2.3b1", "1.2.3", false, false, true}, CompareCase{"", "0.0.1", true, false, false},
                      CompareCase{"garbage", "0.0.0", false, false, true}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{} vs {}", c.a, c.b); }));

}  // namespace
}  // namespace vorn
