// StateHasher: what a state hash tells apart and what it takes as equal. Depends on
// content/autoplay StateHash. Main thread.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "content/autoplay/StateHash.h"

namespace content {
namespace {

std::uint64_t HashOf(const std::vector<float>& values) {
  StateHasher hasher;
  for (float value : values) hasher.AddRounded(value);
  return hasher.Value();
}

struct RoundingCase {
  std::string name;
  std::vector<float> a;
  std::vector<float> b;
  bool same;
};

class StateHasherRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(StateHasherRounding, PositionsCountToThousandths) {
  const RoundingCase& c = GetParam();
  if (c.same)
    EXPECT_EQ(HashOf(c.a), HashOf(c.b));
  else
    EXPECT_NE(HashOf(c.a), HashOf(c.b));
}

INSTANTIATE_TEST_SUITE_P(Cases, StateHasherRounding,
                         ::testing::Values(RoundingCase{"LastBitsIgnored", {1.00001f}, {1.00002f}, true},
                                           RoundingCase{"ThousandthCounts", {1.000f}, {1.001f}, false},
                                           RoundingCase{"NegativeZeroIsZero", {-0.0f}, {0.0f}, true},
                                           RoundingCase{"SignCounts", {-2.5f}, {2.5f}, false},
                                           RoundingCase{"OrderCounts", {1.0f, 2.0f}, {2.0f, 1.0f}, false},
                                           RoundingCase{"CountCounts", {0.0f}, {0.0f, 0.0f}, false},
                                           RoundingCase{"NanRepeats",
                                                        {std::numeric_limits<float>::quiet_NaN()},
                                                        {std::numeric_limits<float>::quiet_NaN()},
                                                        true},
                                           RoundingCase{"HugeValuesApart", {3e38f}, {-3e38f}, false}),
                         [](const ::testing::TestParamInfo<RoundingCase>& info) { return info.param.name; });

// Texts are hashed with their length: two saved records may not run into one another.
TEST(StateHasher, TextsKeepTheirBoundaries) {
  StateHasher joined;
  joined.Add(std::string_view("ab"));
  joined.Add(std::string_view("c"));
  StateHasher moved;
  moved.Add(std::string_view("a"));
  moved.Add(std::string_view("bc"));
  EXPECT_NE(joined.Value(), moved.Value());
}

// The value must not depend on the build or the run: files of two builds are compared. Pinned
// FNV-1a 64 values: the offset basis, and the eight little-endian bytes of 1.
TEST(StateHasher, ValueIsPinned) {
  EXPECT_EQ(StateHasher().Value(), 0xcbf29ce484222325ull);
  StateHasher one;
  one.Add(std::int64_t{1});
  EXPECT_EQ(one.Value(), 0x89cd31291d2aefa4ull);
}

}  // namespace
}  // namespace content
