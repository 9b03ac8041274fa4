// Matrix helpers: TRS composition, inversion and point/direction transforms.
// Depends on glm (engine/math/Glm.h). Pure functions: any thread may call them.
#include "engine/math/Matrix.h"

namespace engine {

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

Mat4 Inverse(const Mat4& m) { return glm::inverse(m); }

Vec3 MultiplyPoint(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1.0f)); }

Vec3 MultiplyVector(const Mat4& m, Vec3 v) { return Vec3(m * Vec4(v, 0.0f)); }

}  // namespace engine
