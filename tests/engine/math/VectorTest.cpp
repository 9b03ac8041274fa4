// Tests for the vector helpers at their thresholds: equality by squared distance, normalising
// around 1e-5, angles of zero and tiny vectors, and the damped and straight moves.
// Depends on engine/math/Vector.h. Runs on the test thread.
#include "engine/math/Vector.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/math/Quaternion.h"
#include "tests/support/CaseNames.h"

namespace engine {
namespace {

// The float just below 1e-5f; 1e-5f squared is exactly the equality threshold 9.99999944e-11f.
const float kJustUnder1e5 = std::nextafter(1e-5f, 0.0f);
const float kJustOver1e5 = std::nextafter(1e-5f, 1.0f);

struct EqualityCase {
  Vec3 a, b;
  bool equal;
};

class MathVectorEquality : public testing::TestWithParam<EqualityCase> {};

TEST_P(MathVectorEquality, IsStrictlyBelowTheSquaredDistanceThreshold) {
  const EqualityCase& c = GetParam();
  EXPECT_EQ(Approximately(c.a, c.b), c.equal);
  EXPECT_EQ(Approximately(c.b, c.a), c.equal);
  if (c.a.z == c.b.z) {
    EXPECT_EQ(Approximately(Vec2(c.a), Vec2(c.b)), c.equal);
  }
}

INSTANTIATE_TEST_SUITE_P(Math, MathVectorEquality,
                         testing::Values(EqualityCase{Vec3(0), Vec3(0), true},
                                         EqualityCase{Vec3(0), Vec3(kJustUnder1e5, 0, 0), true},
                                         EqualityCase{Vec3(0), Vec3(1e-5f, 0, 0), false},
                                         EqualityCase{Vec3(0), Vec3(0, 1e-5f, 0), false},
                                         EqualityCase{Vec3(0), Vec3(7e-6f, 7e-6f, 0), true},
                                         EqualityCase{Vec3(0), Vec3(7.1e-6f, 7.1e-6f, 0), false},
                                         EqualityCase{Vec3(5, -3, 2), Vec3(5, -3, 2.000005f), true},
                                         EqualityCase{Vec3(5, -3, 2), Vec3(5, -3, 2.00002f), false}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           auto v3 = [](const auto& v) { return fmt::format("{} {} {}", v.x, v.y, v.z); };
                           return v3(c.a) + " vs " + v3(c.b);
                         }));

TEST(MathVector, EqualityCountsTheZComponent) {
  EXPECT_FALSE(Approximately(Vec3(0), Vec3(0, 0, 1e-5f)));
  EXPECT_TRUE(Approximately(Vec3(0), Vec3(0, 0, kJustUnder1e5)));
}

struct NormalizeCase {
  Vec3 v;
  Vec3 expected;
};

class MathNormalize : public testing::TestWithParam<NormalizeCase> {};

TEST_P(MathNormalize, CutsOffAtLength1e5) {
  const NormalizeCase& c = GetParam();
  const Vec3 n = Normalize(c.v);
  EXPECT_NEAR(n.x, c.expected.x, 1e-6f);
  EXPECT_NEAR(n.y, c.expected.y, 1e-6f);
  EXPECT_NEAR(n.z, c.expected.z, 1e-6f);
  const Vec2 n2 = Normalize(Vec2(c.v.x, c.v.y));
  if (c.v.z == 0) {
    EXPECT_NEAR(n2.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(n2.y, c.expected.y, 1e-6f);
  }
}

// The cut-off is on the length, not the squared length: 0.002 is kept, 6e-6 on each axis
// (length 1.04e-5) is kept, and a length of exactly 1e-5 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Math, MathNormalize,
    testing::Values(NormalizeCase{Vec3(0), Vec3(0)}, NormalizeCase{Vec3(3, 0, 4), Vec3(0.6f, 0, 0.8f)},
                    NormalizeCase{Vec3(0.002f, 0, 0), Vec3(1, 0, 0)}, NormalizeCase{Vec3(1e-5f, 0, 0), Vec3(0)},
                    NormalizeCase{Vec3(kJustUnder1e5, 0, 0), Vec3(0)},
                    NormalizeCase{Vec3(0, kJustOver1e5, 0), Vec3(0, 1, 0)},
                    NormalizeCase{Vec3(6e-6f, 6e-6f, 6e-6f), Vec3(0.57735027f)}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{} {} {}", c.v.x, c.v.y, c.v.z); }));

TEST(MathVector, MagnitudeAndDistance) {
  EXPECT_FLOAT_EQ(Magnitude(Vec3(2, 3, 6)), 7);
  EXPECT_FLOAT_EQ(SqrMagnitude(Vec3(2, 3, 6)), 49);
  EXPECT_FLOAT_EQ(Distance(Vec3(1, 1, 1), Vec3(3, 4, 7)), 7);
  EXPECT_FLOAT_EQ(Distance(Vec2(1, 1), Vec2(4, 5)), 5);
}

struct VectorAngleCase {
  Vec3 from, to;
  float degrees;
};

class MathVectorAngle : public testing::TestWithParam<VectorAngleCase> {};

TEST_P(MathVectorAngle, IsInDegreesAndZeroForDegenerateVectors) {
  const VectorAngleCase& c = GetParam();
  const float angle = Angle(c.from, c.to);
  EXPECT_FALSE(std::isnan(angle));
  EXPECT_NEAR(angle, c.degrees, 0.03f);
}

// The denominator sqrt(|a|^2 |b|^2) is 1e-16 for two 1e-8 vectors (under 1e-15: angle 0) and
// 1e-14 for two 1e-7 vectors (a real 90 degrees).
INSTANTIATE_TEST_SUITE_P(Math, MathVectorAngle,
                         testing::Values(VectorAngleCase{Vec3(0), Vec3(0), 0},
                                         VectorAngleCase{Vec3(0), Vec3(1, 0, 0), 0},
                                         VectorAngleCase{Vec3(1, 0, 0), Vec3(0), 0},
                                         VectorAngleCase{Vec3(1e-8f, 0, 0), Vec3(0, 1e-8f, 0), 0},
                                         VectorAngleCase{Vec3(1e-7f, 0, 0), Vec3(0, 1e-7f, 0), 90},
                                         VectorAngleCase{Vec3(1, 0, 0), Vec3(0, 0, 5), 90},
                                         VectorAngleCase{Vec3(1, 0, 0), Vec3(-2, 0, 0), 180},
                                         VectorAngleCase{Vec3(1, 1, 0), Vec3(1, 0, 0), 45},
                                         VectorAngleCase{Vec3(0.1f, 0.2f, 0.3f), Vec3(0.3f, 0.6f, 0.9f), 0}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           auto v3 = [](const auto& v) { return fmt::format("{} {} {}", v.x, v.y, v.z); };
                           return v3(c.from) + " to " + v3(c.to);
                         }));

TEST(MathVector, SignedAngleAgreesWithAngleAxis) {
  // Rotating `from` by a about the axis must come out as a signed angle of a.
  const Vec3 axis(0, 1, 0);
  const Vec3 from(1, 0, 0);
  for (float degrees : {-170.0f, -90.0f, -30.0f, 45.0f, 120.0f}) {
    const Vec3 to = AngleAxis(degrees, axis) * from;
    EXPECT_NEAR(SignedAngle(from, to, axis), degrees, 1e-3f) << degrees;
  }
  // Turning right (+X) onto forward (+Z) about up is a negative turn in this world.
  EXPECT_NEAR(SignedAngle(Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)), -90, 1e-4f);
}

TEST(MathVector, MoveTowardsStepsAlongTheLineAndLandsExactly) {
  EXPECT_TRUE(Approximately(MoveTowards(Vec3(0), Vec3(0, 3, 4), 1), Vec3(0, 0.6f, 0.8f)));
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 3, 4), 5), Vec3(0, 3, 4));
  EXPECT_EQ(MoveTowards(Vec3(0), Vec3(0, 3, 4), 9), Vec3(0, 3, 4));
  EXPECT_EQ(MoveTowards(Vec3(2), Vec3(2), 0), Vec3(2));
}

TEST(MathVector, LerpClampsT) {
  EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), Vec3(1, 2, 3));
  EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 3), Vec3(2, 4, 6));
  EXPECT_EQ(LerpUnclamped(Vec3(0), Vec3(2, 4, 6), -1), Vec3(-2, -4, -6));
  EXPECT_EQ(Lerp(Vec2(1, 1), Vec2(3, 5), -2), Vec2(1, 1));
}

TEST(MathVector, SmoothDampLimitsTheLengthOfTheStepNotEachAxis) {
  // Same spring as the scalar test (smoothTime 1, dt 0.1, maxSpeed 1), target 10 away on a diagonal:
  // the capped change is 1 along (0.6, 0.8), so the step is (1 - 1.2 * decay) along it.
  Vec3 velocity(0);
  const Vec3 next = SmoothDamp(Vec3(0), Vec3(6, 8, 0), velocity, 1, 1, 0.1f);
  const float along = 1 - 1.2f * 0.8189472f;
  EXPECT_NEAR(next.x, 0.6f * along, 1e-6f);
  EXPECT_NEAR(next.y, 0.8f * along, 1e-6f);
  EXPECT_EQ(next.z, 0.0f);
}

TEST(MathVector, SmoothDampClosesInWithoutPassingTheTarget) {
  Vec3 current(0);
  Vec3 velocity(0);
  const Vec3 target(1, -2, 3);
  for (int frame = 0; frame < 600; ++frame) {
    current = SmoothDamp(current, target, velocity, 0.25f, kNoSpeedLimit, 1.0f / 60.0f);
    ASSERT_LE(Dot(current, target), SqrMagnitude(target)) << "frame " << frame;
  }
  EXPECT_LT(Distance(current, target), 1e-5f);
  // Rushing past the target within one step stops on it.
  velocity = Vec3(0, 0, 100);
  EXPECT_EQ(SmoothDamp(Vec3(0), Vec3(0, 0, 1), velocity, 1, kNoSpeedLimit, 0.1f), Vec3(0, 0, 1));
  EXPECT_EQ(velocity, Vec3(0));
}

TEST(MathVector, ProjectOnPlaneDropsTheNormalPart) {
  EXPECT_EQ(ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(1, 0, 3));
  EXPECT_EQ(ProjectOnPlane(Vec3(1, 2, 3), Vec3(0)), Vec3(1, 2, 3));
  EXPECT_EQ(Project(Vec3(1, 2, 3), Vec3(0, 0, 2)), Vec3(0, 0, 3));
}

}  // namespace
}  // namespace engine
