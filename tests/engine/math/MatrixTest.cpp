// Tests for TRS composition and inversion.
// Depends on engine/math/Matrix.h. Runs on the test thread.
#include "engine/math/Matrix.h"

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
namespace {

TEST(MathMatrix, TrsScalesThenRotatesThenTranslates) {
  const Mat4 m = TRS(Vec3(10, 0, 0), AngleAxis(90, Vec3(0, 1, 0)), Vec3(2, 1, 1));
  // (1, 0, 0) scaled to (2, 0, 0), turned by the 90 degree yaw to (0, 0, -2), then moved.
  EXPECT_LT(Distance(MultiplyPoint(m, Vec3(1, 0, 0)), Vec3(10, 0, -2)), 1e-5f);
  EXPECT_LT(Distance(MultiplyVector(m, Vec3(1, 0, 0)), Vec3(0, 0, -2)), 1e-5f);
  EXPECT_LT(Distance(MultiplyPoint(m, Vec3(0, 0, 1)), Vec3(11, 0, 0)), 1e-5f);
}

TEST(MathMatrix, InverseMapsPointsBack) {
  const Mat4 m = TRS(Vec3(1, -2, 3), Euler(20, 40, 60), Vec3(0.5f, 2, 3));
  const Vec3 p(4, 5, -6);
  EXPECT_LT(Distance(MultiplyPoint(Inverse(m), MultiplyPoint(m, p)), p), 1e-4f);
}

}  // namespace
}  // namespace engine
