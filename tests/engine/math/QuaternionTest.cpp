// Tests for the rotation helpers: the equality and angle thresholds, look rotations in the
// left-handed +Z-forward world, the Z-X-Y Euler order, slerp and stepping with RotateTowards.
// Depends on engine/math/Quaternion.h. Runs on the test thread.
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"
#include "tests/support/CaseNames.h"

namespace engine {
namespace {

// A unit rotation about X whose dot with the identity is exactly w.
Quat WithIdentityDot(float w) { return Quat(w, std::sqrt(1.0f - w * w), 0.0f, 0.0f); }

bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

// Same rotation, whichever sign the quaternion carries.
bool SameRotation(const Quat& a, const Quat& b, float tolerance = 1e-5f) {
  return std::fabs(std::fabs(Dot(a, b)) - 1.0f) < tolerance;
}

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  EXPECT_LT(Distance(actual, expected), tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y << ", "
      << expected.z << ")";
}

const float kAboveEqualityDot = std::nextafter(0.999999f, 1.0f);

TEST(MathQuaternion, IdentityHasWOneAndChangesNothing) {
  const Quat q = QuatIdentity();
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.y, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  EXPECT_EQ(q * Vec3(1, 2, 3), Vec3(1, 2, 3));
  EXPECT_TRUE(SameBits(Euler(0, 0, 0), q));
}

TEST(MathQuaternion, EqualityNeedsADotAboveTheThresholdAndKeepsTheSign) {
  EXPECT_FALSE(QuatEquals(QuatIdentity(), WithIdentityDot(0.999999f)));
  EXPECT_TRUE(QuatEquals(QuatIdentity(), WithIdentityDot(kAboveEqualityDot)));
  EXPECT_TRUE(QuatEquals(AngleAxis(40, Vec3(1, 2, 3)), AngleAxis(40, Vec3(1, 2, 3))));
  // q and -q are the same rotation, but the dot is -1: not equal.
  const Quat q = AngleAxis(40, Vec3(0, 1, 0));
  EXPECT_FALSE(QuatEquals(q, -q));
}

struct QuatAngleCase {
  Quat a, b;
  float degrees;
};

class MathQuaternionAngle : public testing::TestWithParam<QuatAngleCase> {};

TEST_P(MathQuaternionAngle, UsesTheAbsoluteDotWithACutOff) {
  const QuatAngleCase& c = GetParam();
  const float angle = Angle(c.a, c.b);
  EXPECT_FALSE(std::isnan(angle));
  EXPECT_NEAR(angle, c.degrees, 2e-3f);
}

// At a dot of exactly 0.999999 the angle is still acos(0.999999) * 2 = 0.1629 degrees; one float
// above it the angle is 0. A dot past 1 (unnormalised input) is clamped instead of giving NaN.
INSTANTIATE_TEST_SUITE_P(Math, MathQuaternionAngle,
                         testing::Values(QuatAngleCase{QuatIdentity(), QuatIdentity(), 0},
                                         QuatAngleCase{QuatIdentity(), WithIdentityDot(0.999999f), 0.1629f},
                                         QuatAngleCase{QuatIdentity(), WithIdentityDot(kAboveEqualityDot), 0},
                                         QuatAngleCase{QuatIdentity(), Quat(1.0001f, 0, 0, 0), 0},
                                         QuatAngleCase{QuatIdentity(), AngleAxis(30, Vec3(0, 1, 0)), 30},
                                         QuatAngleCase{QuatIdentity(), -AngleAxis(30, Vec3(0, 1, 0)), 30},
                                         QuatAngleCase{AngleAxis(-50, Vec3(1, 0, 0)), AngleAxis(40, Vec3(1, 0, 0)), 90},
                                         QuatAngleCase{QuatIdentity(), AngleAxis(179, Vec3(0, 0, 1)), 179}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("{} degrees", c.degrees);
                         }));

TEST(MathQuaternion, AngleIsExactlyZeroJustAboveTheThreshold) {
  EXPECT_EQ(Angle(QuatIdentity(), WithIdentityDot(kAboveEqualityDot)), 0.0f);
  EXPECT_GT(Angle(QuatIdentity(), WithIdentityDot(0.999999f)), 0.0f);
}

class MathLookRotation : public testing::TestWithParam<Vec3> {};

TEST_P(MathLookRotation, MapsPlusZOntoForwardWithALevelRightAxis) {
  const Vec3 forward = GetParam();
  const Quat q = LookRotation(forward);
  EXPECT_NEAR(std::sqrt(Dot(q, q)), 1.0f, 1e-5f);
  ExpectNear(Forward(q), Normalize(forward));
  ExpectNear(q * Vec3(0, 0, 1), Normalize(forward));
  // Up stays as close to world up as it can: right is horizontal and up leans upwards.
  EXPECT_NEAR(Right(q).y, 0.0f, 1e-5f);
  EXPECT_GT(Up(q).y, 0.0f);
  // Left-handed basis: right x up = forward.
  ExpectNear(Cross(Right(q), Up(q)), Forward(q));
}

INSTANTIATE_TEST_SUITE_P(Math, MathLookRotation,
                         testing::Values(Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, -1), Vec3(1, 1, 1),
                                         Vec3(0.3f, -0.5f, 0.8f), Vec3(-4, 0.1f, -2), Vec3(0, -3, 0.01f)),
                         ::railwarden::testing::NameCasesBy([](const Vec3& v) {
                           return fmt::format("{} {} {}", v.x, v.y, v.z);
                         }));

TEST(MathLookRotation, FacingRightPutsTheRightHandTowardsMinusZ) {
  const Quat q = LookRotation(Vec3(1, 0, 0));
  ExpectNear(Right(q), Vec3(0, 0, -1));
  ExpectNear(Up(q), Vec3(0, 1, 0));
  EXPECT_TRUE(SameRotation(q, AngleAxis(90, Vec3(0, 1, 0))));
}

TEST(MathLookRotation, ZeroForwardGivesTheIdentity) {
  EXPECT_TRUE(SameBits(LookRotation(Vec3(0)), QuatIdentity()));
  EXPECT_TRUE(SameBits(LookRotation(Vec3(0), Vec3(1, 0, 0)), QuatIdentity()));
}

TEST(MathLookRotation, ForwardAlongUpStillGivesAValidRotation) {
  for (const Vec3& forward : {Vec3(0, 1, 0), Vec3(0, -2, 0)}) {
    const Quat q = LookRotation(forward, Vec3(0, 1, 0));
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    EXPECT_NEAR(std::sqrt(Dot(q, q)), 1.0f, 1e-5f);
    ExpectNear(Forward(q), Normalize(forward));
  }
  const Quat back = LookRotation(Vec3(0, 0, -1), Vec3(0, 0, 1));
  ExpectNear(Forward(back), Vec3(0, 0, -1));
}

TEST(MathLookRotation, HonoursACustomUp) {
  const Quat q = LookRotation(Vec3(0, 0, 1), Vec3(1, 0, 0));
  ExpectNear(Forward(q), Vec3(0, 0, 1));
  ExpectNear(Up(q), Vec3(1, 0, 0));
  ExpectNear(Right(q), Vec3(0, -1, 0));
}

TEST(MathEuler, AppliesZThenXThenY) {
  // Pitch 90 turns forward down; yaw 90 turns forward right; roll 90 turns right up.
  ExpectNear(Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
  ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  ExpectNear(Euler(0, 0, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
  // Roll first: right goes up and the yaw leaves it there. (Yaw first would leave it at -Z.)
  ExpectNear(Euler(0, 90, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
  // Pitch 30 then yaw 60: forward = (sin 60 cos 30, -sin 30, cos 60 cos 30).
  ExpectNear(Euler(30, 60, 0) * Vec3(0, 0, 1), Vec3(0.75f, -0.5f, 0.4330127f));
  EXPECT_TRUE(SameBits(Euler(Vec3(30, 60, 10)), Euler(30, 60, 10)));
}

struct EulerCase {
  Vec3 in;
  Vec3 out;
};

class MathEulerAngles : public testing::TestWithParam<EulerCase> {};

TEST_P(MathEulerAngles, ReadsBackInZeroTo360) {
  const EulerCase& c = GetParam();
  const Vec3 angles = EulerAngles(Euler(c.in));
  ExpectNear(angles, c.out, 2e-3f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(angles[i], 0.0f);
    EXPECT_LT(angles[i], 360.0f);
  }
  EXPECT_TRUE(SameRotation(Euler(angles), Euler(c.in)));
}

// Past 90 degrees of pitch the same rotation reads back with X under 90 and Y, Z turned by 180.
// At exactly 90 degrees of pitch, Z folds into Y (y - z for +90).
INSTANTIATE_TEST_SUITE_P(
    Math, MathEulerAngles,
    testing::Values(EulerCase{Vec3(0), Vec3(0)}, EulerCase{Vec3(10, 20, 30), Vec3(10, 20, 30)},
                    EulerCase{Vec3(-30, -45, -10), Vec3(330, 315, 350)}, EulerCase{Vec3(0, 400, 0), Vec3(0, 40, 0)},
                    EulerCase{Vec3(80, 200, 300), Vec3(80, 200, 300)}, EulerCase{Vec3(100, 0, 0), Vec3(80, 180, 180)},
                    EulerCase{Vec3(90, 30, 0), Vec3(90, 30, 0)}, EulerCase{Vec3(90, 30, 20), Vec3(90, 10, 0)}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{} {} {}", c.in.x, c.in.y, c.in.z); }));

TEST(MathQuaternion, AngleAxisNormalisesTheAxisAndIgnoresAZeroOne) {
  EXPECT_TRUE(SameRotation(AngleAxis(90, Vec3(0, 5, 0)), AngleAxis(90, Vec3(0, 1, 0))));
  EXPECT_TRUE(SameBits(AngleAxis(90, Vec3(0)), QuatIdentity()));
  ExpectNear(Forward(AngleAxis(180, Vec3(0, 1, 0))), Vec3(0, 0, -1));
}

TEST(MathSlerp, ClampsTAndTakesTheShortArc) {
  const Quat a = QuatIdentity();
  const Quat b = AngleAxis(90, Vec3(0, 1, 0));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), AngleAxis(45, Vec3(0, 1, 0))));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 3), b));
  EXPECT_TRUE(SameRotation(Slerp(a, b, -1), a));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, 2), AngleAxis(180, Vec3(0, 1, 0))));
  EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, -0.5f), AngleAxis(-45, Vec3(0, 1, 0))));
  // -b is the same rotation: the short way is still 45 degrees, not 135.
  EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), AngleAxis(45, Vec3(0, 1, 0))));
  // Nearly equal inputs stay unit length.
  const Quat tiny = Slerp(a, AngleAxis(0.01f, Vec3(1, 0, 0)), 0.5f);
  EXPECT_NEAR(std::sqrt(Dot(tiny, tiny)), 1.0f, 1e-6f);
}

struct RotateTowardsCase {
  Quat from, to;
  float step;
  int maxSteps;
};

class MathRotateTowards : public testing::TestWithParam<RotateTowardsCase> {};

TEST_P(MathRotateTowards, StepsByTheLimitAndEndsExactlyOnTheTarget) {
  const RotateTowardsCase& c = GetParam();
  Quat q = c.from;
  int steps = 0;
  while (!SameBits(q, c.to) && steps <= c.maxSteps) {
    const Quat next = RotateTowards(q, c.to, c.step);
    EXPECT_LE(Angle(q, next), c.step + 1e-2f);
    EXPECT_LE(Angle(next, c.to), Angle(q, c.to) + 1e-3f);
    q = next;
    ++steps;
  }
  EXPECT_TRUE(SameBits(q, c.to)) << "not on the target after " << steps << " steps";
  EXPECT_LE(steps, c.maxSteps);
}

// 90 degrees in steps of 10 needs 9 steps, plus one that snaps onto the target once the angle
// falls under the 0.999999 cut-off.
INSTANTIATE_TEST_SUITE_P(Math, MathRotateTowards,
                         testing::Values(RotateTowardsCase{QuatIdentity(), AngleAxis(90, Vec3(0, 1, 0)), 10, 10},
                                         RotateTowardsCase{QuatIdentity(), -AngleAxis(90, Vec3(0, 1, 0)), 10, 10},
                                         RotateTowardsCase{Euler(10, 20, 30), Euler(-40, 170, 5), 7.5f, 30},
                                         RotateTowardsCase{AngleAxis(5, Vec3(1, 0, 0)), AngleAxis(5, Vec3(1, 0, 0)), 1,
                                                           0},
                                         RotateTowardsCase{QuatIdentity(), AngleAxis(3, Vec3(0, 0, 1)), 360, 1}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Step {} within {}", c.step, c.maxSteps);
                         }));

TEST(MathRotateTowards, ReturnsTheTargetItselfWhenAlreadyThere) {
  const Quat to = AngleAxis(33, Vec3(1, 1, 0));
  EXPECT_TRUE(SameBits(RotateTowards(WithIdentityDot(kAboveEqualityDot), QuatIdentity(), 1), QuatIdentity()));
  EXPECT_TRUE(SameBits(RotateTowards(to, to, 0), to));
}

TEST(MathQuaternion, InverseUndoesTheRotation) {
  const Quat q = Euler(25, -70, 140);
  ExpectNear(Inverse(q) * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3));
  EXPECT_TRUE(SameRotation(q * Inverse(q), QuatIdentity()));
}

TEST(MathQuaternion, FromToRotationTurnsOneDirectionOntoAnother) {
  ExpectNear(FromToRotation(Vec3(1, 0, 0), Vec3(0, 3, 0)) * Vec3(1, 0, 0), Vec3(0, 1, 0));
  ExpectNear(FromToRotation(Vec3(0, 0, 1), Vec3(0, 0, -1)) * Vec3(0, 0, 1), Vec3(0, 0, -1));
  ExpectNear(FromToRotation(Vec3(1, 0, 0), Vec3(-1, 0, 0)) * Vec3(1, 0, 0), Vec3(-1, 0, 0));
  EXPECT_TRUE(SameBits(FromToRotation(Vec3(0), Vec3(1, 0, 0)), QuatIdentity()));
}

}  // namespace
}  // namespace engine
