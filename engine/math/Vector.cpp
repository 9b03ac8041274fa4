// Vector helpers: equality and normalising thresholds, angles, lerps and damping.
// Depends on glm (engine/math/Glm.h) and the scalar helpers. Pure functions: any thread.
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

namespace engine {

// Lengths, distances and angles all rest on SqrMagnitude, and a root is taken only where a real
// length is needed. Each division by a length follows a test that rules out zero. The clamped
// lerps limit t and hand over to the unclamped ones. SmoothDamp alone carries state between calls,
// in the velocity its caller keeps.
float SqrMagnitude(Vec2 v) { return v.x * v.x + v.y * v.y; }
float SqrMagnitude(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Magnitude(Vec2 v) { return std::sqrt(SqrMagnitude(v)); }
float Magnitude(Vec3 v) { return std::sqrt(SqrMagnitude(v)); }
float Distance(Vec2 a, Vec2 b) { return Magnitude(b - a); }
float Distance(Vec3 a, Vec3 b) { return Magnitude(b - a); }

// The tolerance is absolute, about 1e-5: near 1000, where neighbouring floats lie about 6e-5
// apart, only identical coordinates pass.
bool Approximately(Vec2 a, Vec2 b) { return SqrMagnitude(a - b) < kVectorEqualitySqrDistance; }
bool Approximately(Vec3 a, Vec3 b) { return SqrMagnitude(a - b) < kVectorEqualitySqrDistance; }

Vec2 Normalize(Vec2 v) {
  const float length = Magnitude(v);
  if (length > kNormalizeMinLength) return v / length;
  return Vec2(0.0f);
}

Vec3 Normalize(Vec3 v) {
  const float length = Magnitude(v);
  if (length > kNormalizeMinLength) return v / length;
  return Vec3(0.0f);
}

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Cross(Vec3 a, Vec3 b) { return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x); }

float Angle(Vec3 from, Vec3 to) {
  // One square root of the product keeps tiny vectors from underflowing twice.
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1 for parallel vectors, where acos would give NaN.
  const float cosine = Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) { return Angle(from, to) * Sign(Dot(axis, Cross(from, to))); }

Vec3 Project(Vec3 v, Vec3 onNormal) {
  const float sqrLength = SqrMagnitude(onNormal);
  if (sqrLength < 1e-15f) return Vec3(0.0f);
  // Dividing by the squared length saves normalising: v (3, 4, 0) on (2, 0, 0) gives 6 / 4 = 1.5,
  // hence (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  const Vec3 toTarget = target - current;
  const float sqrDistance = SqrMagnitude(toTarget);
  // The zero test protects the division below. A negative delta must skip the arrival test, since
  // its square is positive; it then moves current away from target.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  const float distance = std::sqrt(sqrDistance);
  return current + toTarget / distance * maxDistanceDelta;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vec3 originalTarget = target;
  Vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrLength = SqrMagnitude(change);
  // Shortens the gap, not the velocity: maxSpeed 10 with smoothTime 0.5 treats a gap of 20 as 5.
  if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
  target = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec3 output = target + (change + temp) * decay;
  // Positive only when output lies beyond the real target as seen from current, hence the saved
  // originalTarget.
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    // Passed the target along the approach: stop on it instead of swinging back.
    output = originalTarget;
    velocity = Vec3(0.0f);
  }
  return output;
}

}  // namespace engine
