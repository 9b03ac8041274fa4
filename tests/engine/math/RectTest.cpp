// Tests for Rect: edges, centre and the half-open Contains.
// Depends on engine/math/Rect.h. Runs on the test thread.
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MathRect, EdgesCentreAndSize) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.XMin(), 10);
  EXPECT_EQ(r.XMax(), 40);
  EXPECT_EQ(r.YMin(), 20);
  EXPECT_EQ(r.YMax(), 60);
  EXPECT_EQ(r.Center(), Vec2(25, 40));
  EXPECT_EQ(r.Size(), Vec2(30, 40));
  EXPECT_EQ(Rect::MinMax(10, 20, 40, 60), r);
}

TEST(MathRect, ContainsTheMinimumEdgesButNotTheMaximumOnes) {
  const Rect r{0, 0, 10, 5};
  EXPECT_TRUE(r.Contains(Vec2(0, 0)));
  EXPECT_TRUE(r.Contains(Vec2(9.999f, 4.999f)));
  EXPECT_FALSE(r.Contains(Vec2(10, 2)));
  EXPECT_FALSE(r.Contains(Vec2(5, 5)));
  EXPECT_FALSE(r.Contains(Vec2(-0.001f, 2)));
  EXPECT_TRUE(r.Contains(Vec3(5, 2, 100)));
  // Two tiles sharing an edge never both claim a point on it.
  const Rect right{10, 0, 10, 5};
  EXPECT_TRUE(right.Contains(Vec2(10, 2)));
  EXPECT_FALSE(r.Overlaps(right));
  EXPECT_TRUE(r.Overlaps(Rect{9, 4, 2, 2}));
}

}  // namespace
}  // namespace engine
