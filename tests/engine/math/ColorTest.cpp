// Tests for Color: defaults, hex parsing (good and bad text), approximate equality and lerps.
// Depends on engine/math/Color.h. Runs on the test thread.
#include "engine/math/Color.h"
#include "tests/support/CaseNames.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Compares the four channels one at a time with gtest's float comparison, a few units in the last
// place, so the default and hex tests are held tighter than Color's own ==, which the equality
// test shows to accept a difference of 5e-6. The lerp tests compare whole colours with that looser
// ==.
void ExpectChannels(const Color& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
  EXPECT_FLOAT_EQ(c.a, a);
}

TEST(MathColor, DefaultsToOpaqueWhite) {
  ExpectChannels(Color{}, 1, 1, 1, 1);
  ExpectChannels(Color::Clear(), 0, 0, 0, 0);
  ExpectChannels(Color::Black(), 0, 0, 0, 1);
}

TEST(MathColor, FromHexReadsSixAndEightDigitsInEitherCase) {
  ExpectChannels(Color::FromHex("#FF0000"), 1, 0, 0, 1);
  // Mixed case within one string: 1a is 26, 2B is 43 and 3c is 60. With six digits alpha comes out
  // as 1.
  ExpectChannels(Color::FromHex("#1a2B3c"), 26 / 255.0f, 43 / 255.0f, 60 / 255.0f, 1);
  ExpectChannels(Color::FromHex("#00FF0080"), 0, 1, 0, 128 / 255.0f);
  ExpectChannels(Color::FromHex("#ffffff00"), 1, 1, 1, 0);
}

class MathColorBadHex : public testing::TestWithParam<std::string> {};

// FAIL leaves the test body at once when the text is accepted. An exception of another type is not
// caught here, so gtest reports it as a failure.
TEST_P(MathColorBadHex, IsRejectedWithAHint) {
  try {
    (void)Color::FromHex(GetParam());
    FAIL() << "accepted \"" << GetParam() << "\"";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("#RRGGBB"), std::string::npos) << e.what();
  }
}

// Covers a missing #, wrong digit counts (0, 4, 5, 7 and 10), non-hex letters and a space at
// either end. "#-F0000" has the right length, so a length check alone would let it through, and a
// number parser that takes a sign could read it.
INSTANTIATE_TEST_SUITE_P(Math, MathColorBadHex,
                         testing::Values("", "#", "FF0000", "#FF00", "#GG0000", "#FF000", "#FF0000F", "#FF0000FF00",
                                         " #FF0000", "#FF0000 ", "red", "#-F0000"),
                         ::railwarden::testing::NameCasesBy([](const std::string& text) { return text; }));

TEST(MathColor, EqualityToleratesRoundingOnly) {
  EXPECT_EQ((Color{0.5f, 0.5f, 0.5f, 1}), Color::Gray());
  EXPECT_EQ((Color{0.5f, 0.25f, 0, 1}), (Color{0.5f + 5e-6f, 0.25f, 0, 1}));
  EXPECT_NE((Color{0.5f, 0.25f, 0, 1}), (Color{0.51f, 0.25f, 0, 1}));
  EXPECT_NE(Color::White(), Color::White().WithAlpha(0.99f));
}

TEST(MathColor, LerpClampsAndCoversAlpha) {
  EXPECT_EQ(Lerp(Color::Black(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
  // Red and alpha both go from 1 to 0, so a quarter of the way gives 1 - 0.25 = 0.75.
  EXPECT_EQ(Lerp(Color::Red(), Color::Clear(), 0.25f), (Color{0.75f, 0, 0, 0.75f}));
  EXPECT_EQ(Lerp(Color::Black(), Color::White(), 4), Color::White());
  // Going past the end: 0 + 2 * 0.5 = 1 for each colour channel, while alpha is 1 at both ends and
  // stays 1.
  EXPECT_EQ(LerpUnclamped(Color::Black(), Color::Gray(), 2), Color::White());
}

}  // namespace
}  // namespace engine
