// Tests for AnimationCurve: values at keys, Hermite values between keys computed by hand,
// clamped ends, empty and single-key curves, step tangents and key ordering.
// Depends on engine/math/AnimationCurve.h. Runs on the test thread.
#include "engine/math/AnimationCurve.h"
#include "tests/support/CaseNames.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Keys chosen so that each key's in- and out-tangents differ: using the wrong side of a key, or
// forgetting to scale tangents by the segment length (2 for the second segment), changes the values.
AnimationCurve ThreeKeys() { return AnimationCurve({{3, 1, 0, 5}, {0, 0, 7, 1}, {1, 2, 3, -1}}); }

struct EvaluateCase {
  float t, expected;
};

class MathCurveEvaluate : public testing::TestWithParam<EvaluateCase> {};

TEST_P(MathCurveEvaluate, MatchesHandComputedHermite) {
  const EvaluateCase& c = GetParam();
  EXPECT_NEAR(ThreeKeys().Evaluate(c.t), c.expected, 1e-6f) << "t = " << c.t;
}

// Segment [0, 1]: v0 0, m0 1 (out of key 0), v1 2, m1 3 (in of key 1), dt 1.
//   s = 0.5: h00 0.5, h10 0.125, h01 0.5, h11 -0.125 -> 0.125 + 1 - 0.375 = 0.75.
// Segment [1, 3]: v0 2, m0 -1, v1 1, m1 0, dt 2.
//   s = 0.5 -> 0.5*2 + 0.125*2*(-1) + 0.5*1 = 1.25;
//   s = 0.25: h00 0.84375, h10 0.140625, h01 0.15625 -> 1.6875 - 0.28125 + 0.15625 = 1.5625.
INSTANTIATE_TEST_SUITE_P(Math, MathCurveEvaluate,
                         testing::Values(EvaluateCase{0, 0}, EvaluateCase{1, 2}, EvaluateCase{3, 1},
                                         EvaluateCase{0.5f, 0.75f}, EvaluateCase{2, 1.25f}, EvaluateCase{1.5f, 1.5625f},
                                         EvaluateCase{-5, 0}, EvaluateCase{-kInf, 0}, EvaluateCase{3.5f, 1},
                                         EvaluateCase{1e9f, 1}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("At {}", c.t); }));

TEST(MathCurve, ConstructionSortsKeysByTime) {
  const AnimationCurve curve = ThreeKeys();
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[0].time, 0);
  EXPECT_EQ(curve.Keys()[1].time, 1);
  EXPECT_EQ(curve.Keys()[2].time, 3);
  EXPECT_EQ(curve.Keys()[2].outTangent, 5);
}

TEST(MathCurve, EmptyIsZeroAndSingleKeyIsConstant) {
  const AnimationCurve empty;
  EXPECT_EQ(empty.Length(), 0);
  for (float t : {-1.0f, 0.0f, 5.0f}) EXPECT_EQ(empty.Evaluate(t), 0.0f);
  const AnimationCurve single({{2, 5, 9, -9}});
  for (float t : {-10.0f, 2.0f, 2.5f, 10.0f}) EXPECT_EQ(single.Evaluate(t), 5.0f);
}

TEST(MathCurve, InfiniteTangentMakesTheSegmentAStep) {
  for (const AnimationCurve& curve : {AnimationCurve({{0, 1, 0, kInf}, {2, 5, 0, 0}, {4, 9, 0, 0}}),
                                      AnimationCurve({{0, 1, 0, 0}, {2, 5, -kInf, 0}, {4, 9, 0, 0}})}) {
    EXPECT_EQ(curve.Evaluate(0), 1.0f);
    EXPECT_EQ(curve.Evaluate(1), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.999f), 1.0f);
    EXPECT_EQ(curve.Evaluate(2), 5.0f);
    // The next segment has finite tangents: a smooth ease from 5 to 9.
    EXPECT_NEAR(curve.Evaluate(3), 7.0f, 1e-6f);
  }
}

TEST(MathCurve, AddKeyKeepsTimeOrderAndReturnsTheIndex) {
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
  EXPECT_EQ(curve.AddKey(1, 10), 1);
  EXPECT_EQ(curve.AddKey(Keyframe{-1, 3}), 0);
  EXPECT_EQ(curve.AddKey(5, 7), 4);
  ASSERT_EQ(curve.Length(), 5);
  EXPECT_EQ(curve.Evaluate(1), 10.0f);
  EXPECT_EQ(curve.Evaluate(-2), 3.0f);
  EXPECT_EQ(curve.Evaluate(6), 7.0f);
  // A key at an existing time goes after it, making a jump.
  EXPECT_EQ(curve.AddKey(1, 20), 3);
  EXPECT_EQ(curve.Evaluate(1), 20.0f);
  EXPECT_NEAR(curve.Evaluate(0.999f), 10.0f, 0.05f);
}

TEST(MathCurve, RemoveKeyChecksTheIndex) {
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_THROW(curve.RemoveKey(2), std::out_of_range);
  EXPECT_THROW(curve.RemoveKey(-1), std::out_of_range);
  curve.RemoveKey(0);
  ASSERT_EQ(curve.Length(), 1);
  EXPECT_EQ(curve.Evaluate(0), 1.0f);
}

TEST(MathCurve, LinearEaseInOutAndConstantShapes) {
  const AnimationCurve linear = AnimationCurve::Linear(1, 0, 3, 4);
  EXPECT_EQ(linear.Keys()[0].outTangent, 2.0f);
  EXPECT_EQ(linear.Keys()[1].inTangent, 2.0f);
  EXPECT_NEAR(linear.Evaluate(1.5f), 1, 1e-6f);
  EXPECT_NEAR(linear.Evaluate(2.5f), 3, 1e-6f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 10);
  EXPECT_NEAR(ease.Evaluate(0.5f), 5, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.25f), 1.5625f, 1e-6f);
  const AnimationCurve constant = AnimationCurve::Constant(0, 1, 3);
  EXPECT_EQ(constant.Evaluate(0.4f), 3.0f);
  // Coincident times: no NaN slope, just a jump.
  const AnimationCurve jump = AnimationCurve::Linear(1, 0, 1, 4);
  EXPECT_EQ(jump.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(jump.Evaluate(1.5f), 4.0f);
  EXPECT_FALSE(std::isnan(jump.Keys()[0].outTangent));
}

TEST(MathCurve, NaNTimePropagates) { EXPECT_TRUE(std::isnan(ThreeKeys().Evaluate(std::nanf("")))); }

}  // namespace
}  // namespace engine
