// Matrix helpers: composing translation, rotation and scale, and inverting.
// Depends on glm (engine/math/Glm.h). Pure functions: any thread may call them.
#pragma once

#include "engine/math/Glm.h"

namespace engine {

// The matrix that scales, then rotates, then translates: T * R * S (column vectors).
[[nodiscard]] Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
// The general inverse of m (undefined values for a singular matrix, as with any inverse).
[[nodiscard]] Mat4 Inverse(const Mat4& m);
// p transformed as a point (w = 1) by m, without the projective divide.
[[nodiscard]] Vec3 MultiplyPoint(const Mat4& m, Vec3 p);
// v transformed as a direction (w = 0) by m.
[[nodiscard]] Vec3 MultiplyVector(const Mat4& m, Vec3 v);

}  // namespace engine
