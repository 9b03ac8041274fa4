// The frame clock (fixed steps, time scale, smoothing) and the seeded random source.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

TEST(TimeStateTest, FixedStepsFollowAccumulatedScaledTime) {
  struct Case {
    float frame;
    float scale;
    std::vector<int> steps;  // fixed steps per frame, frame by frame
  };
  const std::vector<Case> cases = {
      {0.02f, 1, {1, 1, 1}},       {1.0f / 60, 1, {0, 1, 1, 1, 1, 1}},  // five steps in six frames of 1/60 s
      {0.05f, 1, {2, 3, 2, 3}},    {0.02f, 0, {0, 0, 0}},
      {0.02f, 0.5f, {0, 1, 0, 1}}, {1.0f, 1, {16, 17}},  // frames longer than the maximum are clamped to 1/3 s
  };
  for (const auto& c : cases) {
    TimeState t;
    t.timeScale = c.scale;
    std::vector<int> got;
    for (size_t i = 0; i < c.steps.size(); ++i) got.push_back(t.BeginFrame(c.frame));
    EXPECT_EQ(got, c.steps) << "frame " << c.frame << " scale " << c.scale;
  }
}

TEST(TimeStateTest, SmoothedFrameTimeFollowsTheDocumentedFilter) {
  TimeState t;
  t.BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(t.smoothDeltaTime, 0.02f);
  t.BeginFrame(0.12f);
  EXPECT_FLOAT_EQ(t.smoothDeltaTime, 0.02f + (0.12f - 0.02f) * 0.2f);
  EXPECT_EQ(t.frameCount, 2);
  EXPECT_NEAR(t.time, 0.14, 1e-6);
}

TEST(TimeStateTest, SmoothedFrameTimeIsClampedToTheMaximumAtEveryTimeScale) {
  struct Case {
    float frame;
    float scale;
    float smoothAfterFourFrames;
  };
  const float max = TimeState().maximumDeltaTime;
  const std::vector<Case> cases = {
      {1.0f, 1, max},         // the frame itself is clamped
      {0.25f, 2, max},        // half a second of game time per frame
      {0.1f, 10, max},        // a second of game time per frame
      {0.05f, 2, 0.1f},       // under the maximum the filter is untouched
      {1.0f, 0.5f, max / 2},  // slowed down: below the maximum
  };
  for (const auto& c : cases) {
    TimeState t;
    t.timeScale = c.scale;
    for (int i = 0; i < 4; ++i) {
      t.BeginFrame(c.frame);
      EXPECT_LE(t.smoothDeltaTime, t.maximumDeltaTime) << "frame " << c.frame << " scale " << c.scale;
    }
    EXPECT_FLOAT_EQ(t.smoothDeltaTime, c.smoothAfterFourFrames) << "frame " << c.frame << " scale " << c.scale;
  }
}

TEST(RandomTest, SeededSequencesRepeatAndRangesKeepTheirEnds) {
  RandomSource a(42), b(42), c(43);
  std::vector<uint32_t> sa, sb, sc;
  for (int i = 0; i < 8; ++i) {
    sa.push_back(a.NextU32());
    sb.push_back(b.NextU32());
    sc.push_back(c.NextU32());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  RandomSource r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    int v = r.Range(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 6);  // half-open: 6 never comes
    sawLow |= v == 1;
    sawHigh |= v == 5;
    float f = r.Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    glm::vec3 p = r.InsideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_FLOAT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace engine
