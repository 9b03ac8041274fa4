// Rotation helpers: equality and angle thresholds, look rotations, Euler angles, slerp.
// Depends on glm (engine/math/Glm.h) and the vector helpers. Pure functions: any thread.
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/math/Vector.h"

namespace engine {
namespace {

// Degrees wrapped into [0, 360), guarding the float rounding of values just under 360.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const auto result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

bool QuatEquals(Quat a, Quat b) { return Dot(a, b) > kQuatEqualityDot; }

float Angle(Quat a, Quat b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  if (d > kQuatEqualityDot) return 0.0f;
  return std::acos(d) * 2.0f * kRad2Deg;
}

Quat AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = Normalize(axis);
  if (unit == Vec3(0.0f)) return QuatIdentity();
  return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3(0.0f, 1.0f, 0.0f)) * AngleAxis(x, Vec3(1.0f, 0.0f, 0.0f)) *
         AngleAxis(z, Vec3(0.0f, 0.0f, 1.0f));
}

Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vec3 EulerAngles(Quat q) {
  // Read the angles off the rotation matrix of Y * X * Z, in double so that the atan2 pairs stay
  // accurate close to the X = ±90 degree lock:
  //   m12 = -sin x,  (m02, m22) = cos x (sin y, cos y),  (m10, m11) = cos x (sin z, cos z).
  const Quat u = Normalize(q);
  const double x = u.x, y = u.y, z = u.z, w = u.w;
  const double m00 = 1.0 - 2.0 * (y * y + z * z);
  const double m02 = 2.0 * (x * z + w * y);
  const double m10 = 2.0 * (x * y + w * z);
  const double m11 = 1.0 - 2.0 * (x * x + z * z);
  const double m12 = 2.0 * (y * z - w * x);
  const double m20 = 2.0 * (x * z - w * y);
  const double m22 = 1.0 - 2.0 * (x * x + y * y);
  const double sinX = std::clamp(-m12, -1.0, 1.0);
  const double angleX = std::asin(sinX);
  double angleY = 0.0;
  double angleZ = 0.0;
  if (std::fabs(sinX) < 0.999999) {
    angleY = std::atan2(m02, m22);
    angleZ = std::atan2(m10, m11);
  } else {
    // Gimbal lock: Y and Z turn about the same world axis, so all of it is reported as Y.
    angleY = std::atan2(-m20, m00);
  }
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return Vec3(WrapDegrees(angleX * kToDegrees), WrapDegrees(angleY * kToDegrees), WrapDegrees(angleZ * kToDegrees));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = Normalize(from);
  const Vec3 b = Normalize(to);
  if (a == Vec3(0.0f) || b == Vec3(0.0f)) return QuatIdentity();
  const float d = Dot(a, b);
  if (d >= 1.0f - 1e-6f) return QuatIdentity();
  if (d <= -1.0f + 1e-6f) {
    Vec3 axis = Normalize(Cross(a, Vec3(1.0f, 0.0f, 0.0f)));
    if (axis == Vec3(0.0f)) axis = Normalize(Cross(a, Vec3(0.0f, 1.0f, 0.0f)));
    return Quat(0.0f, axis.x, axis.y, axis.z);
  }
  // The half-angle form: (1 + cos, sin * axis) normalised is the rotation by the full angle.
  const Vec3 c = Cross(a, b);
  return Normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = Normalize(forward);
  if (f == Vec3(0.0f)) return QuatIdentity();
  // Left-handed basis: right = up x forward, and the true up = forward x right.
  const Vec3 right = Normalize(Cross(up, f));
  if (right == Vec3(0.0f)) return FromToRotation(Vec3(0.0f, 0.0f, 1.0f), f);
  const Vec3 trueUp = Cross(f, right);
  const glm::mat3 basis(right, trueUp, f);
  return Normalize(glm::quat_cast(basis));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0.0f) {
    b = -b;
    cosine = -cosine;
  }
  if (cosine > 0.9995f) {
    // Nearly the same rotation: sin(theta) is too small to divide by, and a normalised lerp is exact enough.
    return Normalize(a * (1.0f - t) + b * t);
  }
  const float theta = std::acos(cosine);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return a * wa + b * wb;
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quat Inverse(Quat q) { return glm::inverse(q); }

Quat Normalize(Quat q) {
  const float length = std::sqrt(Dot(q, q));
  if (length < 1e-15f) return QuatIdentity();
  return Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

Vec3 Forward(Quat q) { return q * Vec3(0.0f, 0.0f, 1.0f); }
Vec3 Right(Quat q) { return q * Vec3(1.0f, 0.0f, 0.0f); }
Vec3 Up(Quat q) { return q * Vec3(0.0f, 1.0f, 0.0f); }

}  // namespace engine
