// Tests for the scalar helpers: the exact formulas of SmoothStep, SmoothDamp, angle wrapping,
// clamped lerps and float approximate equality. Depends on engine/math/Math.h only.
// Runs on the test thread.
#include "engine/math/Math.h"
#include "tests/support/CaseNames.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Pins scalar math results to hand-worked numbers. Formulas with many input shapes run as
// value-parameterised suites: a case struct holds the inputs and the expected result, one TEST_P
// body checks it, and the instantiation supplies the table and readable names. The remaining
// helpers are checked in plain tests. SmoothDamp also carries state, since it reads and overwrites
// the caller's velocity, so a multi-step test must pass the same variable to each call. Exact
// comparison is used where a result must land on a value, and a tolerance where rounding is
// expected.
struct SmoothStepCase {
  float from, to, t, expected;
};

class MathSmoothStep : public testing::TestWithParam<SmoothStepCase> {};

// A descending range eases the same way: from 20 to 10 at 0.25 is 20 - 10 * 0.15625 = 18.4375, the
// same as 10 to 20 at 0.75. Outside 0 to 1 the result stays on the nearer end.
TEST_P(MathSmoothStep, FollowsTheCubicEaseWithClampedT) {
  const SmoothStepCase& c = GetParam();
  EXPECT_FLOAT_EQ(SmoothStep(c.from, c.to, c.t), c.expected);
}

// 3t^2 - 2t^3 at 0.25 is 0.15625 and at 0.75 is 0.84375.
INSTANTIATE_TEST_SUITE_P(Math, MathSmoothStep,
                         testing::Values(SmoothStepCase{0, 1, 0, 0}, SmoothStepCase{0, 1, 1, 1},
                                         SmoothStepCase{0, 1, 0.5f, 0.5f}, SmoothStepCase{0, 1, 0.25f, 0.15625f},
                                         SmoothStepCase{10, 20, 0.75f, 18.4375f},
                                         SmoothStepCase{20, 10, 0.25f, 18.4375f}, SmoothStepCase{3, 7, -1, 3},
                                         SmoothStepCase{3, 7, 2, 7}, SmoothStepCase{5, 5, 0.3f, 5}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("From {} to {} at {}", c.from, c.to, c.t);
                         }));

TEST(MathScalar, LerpClampsTButLerpUnclampedExtrapolates) {
  EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Lerp(2, 4, 1.5f), 4);
  EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
  EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, -1), 0);
}

TEST(MathScalar, InverseLerpIsClampedAndZeroForAnEmptyRange) {
  EXPECT_FLOAT_EQ(InverseLerp(2, 6, 3), 0.25f);
  // A reversed range still measures from its first argument: (3 - 6) / (2 - 6) = 0.75.
  EXPECT_FLOAT_EQ(InverseLerp(6, 2, 3), 0.75f);
  EXPECT_FLOAT_EQ(InverseLerp(2, 6, 10), 1);
  EXPECT_FLOAT_EQ(InverseLerp(2, 6, -10), 0);
  // With both ends equal, a plain division would give 0 / 0 here and 5 / 0 on the next line, so
  // zero has to be a special result.
  EXPECT_EQ(InverseLerp(4, 4, 4), 0.0f);
  EXPECT_EQ(InverseLerp(4, 4, 9), 0.0f);
}

TEST(MathScalar, RepeatAndPingPongWrapNegativeAndLargeValues) {
  EXPECT_FLOAT_EQ(Repeat(7, 3), 1);
  EXPECT_FLOAT_EQ(Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Repeat(6, 3), 0);
  EXPECT_FLOAT_EQ(PingPong(1, 3), 1);
  // PingPong has a period of twice the length: 4 is one past the turn at 3, so it reads 2, and 7
  // is one into the next period, so it reads 1.
  EXPECT_FLOAT_EQ(PingPong(4, 3), 2);
  EXPECT_FLOAT_EQ(PingPong(7, 3), 1);
  EXPECT_FLOAT_EQ(PingPong(-1, 3), 1);
}

TEST(MathScalar, MoveTowardsStopsOnTheTarget) {
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
  // 9 + 3 would pass 10, so the result must be the target itself, compared without tolerance.
  EXPECT_EQ(MoveTowards(9, 10, 3), 10.0f);
  // A negative step moves away from the target.
  EXPECT_FLOAT_EQ(MoveTowards(5, 10, -1), 4);
}

struct AngleCase {
  float a, b, delta;
};

class MathDeltaAngle : public testing::TestWithParam<AngleCase> {};

TEST_P(MathDeltaAngle, TakesTheShortWayRound) {
  const AngleCase& c = GetParam();
  EXPECT_FLOAT_EQ(DeltaAngle(c.a, c.b), c.delta);
}

// Results lie above -180 and up to 180 inclusive, so both half turns from 0 give +180, while 181
// becomes -179. Whole turns drop out: 720 to 30 is 30.
INSTANTIATE_TEST_SUITE_P(
    Math, MathDeltaAngle,
    testing::Values(AngleCase{10, 350, -20}, AngleCase{350, 10, 20}, AngleCase{0, 180, 180}, AngleCase{0, -180, 180},
                    AngleCase{0, 181, -179}, AngleCase{720, 30, 30}, AngleCase{-90, 90, 180}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{} to {}", c.a, c.b); }));

TEST(MathScalar, LerpAngleCrossesZeroInsteadOfGoingRound) {
  // The result is not wrapped back below 360: 350 + 20 * 0.5 = 360.
  EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(LerpAngle(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(LerpAngle(0, 90, 2), 90);
}

struct ApproxCase {
  float a, b;
  bool equal;
};

class MathApproximatelyFloat : public testing::TestWithParam<ApproxCase> {};

// At 1e6 the relative part allows a difference of about 1, so 0.5 passes and 2 does not. Near zero
// only the floor counts, which splits 9e-7 from 1e-6.
TEST_P(MathApproximatelyFloat, UsesRelativeToleranceWithAnAbsoluteFloor) {
  const ApproxCase& c = GetParam();
  EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

// The absolute floor is 8 * FLT_EPSILON (about 9.54e-7); the relative part is 1e-6 of the larger.
INSTANTIATE_TEST_SUITE_P(
    Math, MathApproximatelyFloat,
    testing::Values(ApproxCase{0, 0, true}, ApproxCase{0, 9e-7f, true}, ApproxCase{0, 1e-6f, false},
                    ApproxCase{1, 1.0000001f, true}, ApproxCase{1e6f, 1e6f + 0.5f, true},
                    ApproxCase{1e6f, 1e6f + 2, false}, ApproxCase{-3, 3, false}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{} vs {}", c.a, c.b); }));

TEST(MathSmoothDamp, FirstStepMatchesTheSpringFormula) {
  // smoothTime 1, dt 0.1: omega 2, x 0.2, decay 1 / (1 + 0.2 + 0.0192 + 0.00188) = 0.8189472.
  float velocity = 0;
  const float next = SmoothDamp(0, 10, velocity, 1, kNoSpeedLimit, 0.1f);
  EXPECT_NEAR(next, 10 - 12 * 0.8189472f, 1e-5f);
  EXPECT_NEAR(velocity, 4 * 0.8189472f, 1e-5f);
}

TEST(MathSmoothDamp, SpeedLimitCapsHowFarTheTargetSeemsToBe) {
  // maxSpeed 1 * smoothTime 1 limits the change to 1: the spring chases a target at 1.
  float velocity = 0;
  const float next = SmoothDamp(0, 10, velocity, 1, 1, 0.1f);
  EXPECT_NEAR(next, 1 - 1.2f * 0.8189472f, 1e-6f);
  EXPECT_NEAR(velocity, 0.4f * 0.8189472f, 1e-6f);
}

TEST(MathSmoothDamp, ApproachesWithoutOvershoot) {
  float current = 0;
  float velocity = 0;
  // 600 frames of 1/60 s are 10 seconds against a smooth time of 0.3, ample time to settle. The
  // asserts stop at the first frame that moves backwards or passes the target.
  for (int frame = 0; frame < 600; ++frame) {
    const float next = SmoothDamp(current, 10, velocity, 0.3f, kNoSpeedLimit, 1.0f / 60.0f);
    ASSERT_GE(next, current) << "frame " << frame;
    ASSERT_LE(next, 10.0f) << "frame " << frame;
    current = next;
  }
  EXPECT_NEAR(current, 10.0f, 1e-5f);
  EXPECT_NEAR(velocity, 0.0f, 1e-4f);
}

TEST(MathSmoothDamp, AStepThatWouldOvershootStopsOnTheTarget) {
  // Rushing in at 100 units/s, the spring would land at 1 + (-1 + 9.8) * decay = 8.2: it stops at 1.
  float velocity = 100;
  EXPECT_EQ(SmoothDamp(0, 1, velocity, 1, kNoSpeedLimit, 0.1f), 1.0f);
  EXPECT_EQ(velocity, 0.0f);
  // The first call left velocity at 0, so it is set again to test the overshoot check in the
  // falling direction.
  velocity = -100;
  EXPECT_EQ(SmoothDamp(0, -1, velocity, 1, kNoSpeedLimit, 0.1f), -1.0f);
  EXPECT_EQ(velocity, 0.0f);
}

// With no time and no distance, a velocity worked out as distance over time would be 0 / 0.
TEST(MathSmoothDamp, ZeroDeltaTimeAtTheTargetGivesNoNaN) {
  float velocity = 0;
  EXPECT_EQ(SmoothDamp(5, 5, velocity, 0.2f, kNoSpeedLimit, 0), 5.0f);
  EXPECT_FALSE(std::isnan(velocity));
}

}  // namespace
}  // namespace engine
