// Vector helpers with the thresholds game code depends on: approximate equality, normalising
// with a cut-off, angles in degrees, lerps, moving and damping towards a target.
// Depends on glm (engine/math/Glm.h). Pure functions: any thread may call them.
#pragma once

#include "engine/math/Glm.h"

namespace engine {

// Squared distance under which two vectors count as equal.
constexpr float kVectorEqualitySqrDistance = 9.99999944e-11f;
// Length at or under which Normalize gives the zero vector.
constexpr float kNormalizeMinLength = 1e-5f;

// True when the squared distance between a and b is below kVectorEqualitySqrDistance.
[[nodiscard]] bool Approximately(Vec2 a, Vec2 b);
// True when the squared distance between a and b is below kVectorEqualitySqrDistance.
[[nodiscard]] bool Approximately(Vec3 a, Vec3 b);

// x*x + y*y (+ z*z), summed left to right.
[[nodiscard]] float SqrMagnitude(Vec2 v);
[[nodiscard]] float SqrMagnitude(Vec3 v);
// Euclidean length.
[[nodiscard]] float Magnitude(Vec2 v);
[[nodiscard]] float Magnitude(Vec3 v);
// Length of b - a.
[[nodiscard]] float Distance(Vec2 a, Vec2 b);
[[nodiscard]] float Distance(Vec3 a, Vec3 b);
// v / length when the length exceeds kNormalizeMinLength, else the zero vector (never NaN).
[[nodiscard]] Vec2 Normalize(Vec2 v);
[[nodiscard]] Vec3 Normalize(Vec3 v);
// Dot and cross products (cross follows the usual determinant formula; in the left-handed world
// Cross(right, up) is forward).
[[nodiscard]] float Dot(Vec3 a, Vec3 b);
[[nodiscard]] Vec3 Cross(Vec3 a, Vec3 b);

// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is (nearly) zero.
[[nodiscard]] float Angle(Vec3 from, Vec3 to);
// Angle(from, to) signed by the side of axis the turn from -> to lies on.
[[nodiscard]] float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
// v without its component along planeNormal (which need not be unit; a zero normal gives v).
[[nodiscard]] Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
// The component of v along onNormal (which need not be unit; a zero normal gives zero).
[[nodiscard]] Vec3 Project(Vec3 v, Vec3 onNormal);

// a + (b - a) * t with t clamped to [0, 1].
[[nodiscard]] Vec2 Lerp(Vec2 a, Vec2 b, float t);
[[nodiscard]] Vec3 Lerp(Vec3 a, Vec3 b, float t);
[[nodiscard]] Vec4 Lerp(Vec4 a, Vec4 b, float t);
// a + (b - a) * t for any t.
[[nodiscard]] Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t);
[[nodiscard]] Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
[[nodiscard]] Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t);

// current moved in a straight line towards target by at most maxDistanceDelta, never past it.
[[nodiscard]] Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
// The vector form of the scalar SmoothDamp: the speed limit applies to the length of the step,
// and the target is never overshot along the line of approach.
[[nodiscard]] Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);

}  // namespace engine
