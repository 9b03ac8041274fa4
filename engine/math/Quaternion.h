// Rotation helpers with the thresholds game code depends on: equality and angle cut-offs,
// look rotations in the left-handed "look along +Z" convention, Euler angles applied Z, X, Y,
// slerp and rotate-towards. Depends on glm (engine/math/Glm.h). Pure functions: any thread.
//
// The world is left-handed, X right, Y up, Z forward; a rotation maps local axes to world axes,
// so Forward(q) == q * Vec3(0, 0, 1). All angles are in degrees.
#pragma once

#include "engine/math/Glm.h"

namespace engine {

// Dot above which two rotations count as equal (no absolute value: q and -q differ here).
constexpr float kQuatEqualityDot = 0.999999f;

// x*x' + y*y' + z*z' + w*w', summed in that order.
[[nodiscard]] float Dot(Quat a, Quat b);
// True when Dot(a, b) > kQuatEqualityDot.
[[nodiscard]] bool QuatEquals(Quat a, Quat b);
// Angle in degrees between two rotations; 0 once min(|dot|, 1) exceeds kQuatEqualityDot.
[[nodiscard]] float Angle(Quat a, Quat b);

// Rotation by degrees about axis (normalised here); a zero axis gives the identity.
[[nodiscard]] Quat AngleAxis(float degrees, Vec3 axis);
// Rotation that applies z about Z, then x about X, then y about Y (degrees): Y * X * Z.
[[nodiscard]] Quat Euler(float x, float y, float z);
// Euler(degrees.x, degrees.y, degrees.z).
[[nodiscard]] Quat Euler(Vec3 degrees);
// The Euler angles of q in the order Euler applies them, each in [0, 360). When X is at ±90
// degrees the Z share folds into Y and Z comes back as 0.
[[nodiscard]] Vec3 EulerAngles(Quat q);

// Rotation mapping +Z onto forward (normalised) whose up axis lies as close to up as possible.
// A zero forward gives the identity; a forward parallel to up gives the shortest turn from +Z.
[[nodiscard]] Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
// The shortest rotation turning direction from onto direction to; identity when either is zero.
// Opposite directions turn half a circle about an axis perpendicular to from.
[[nodiscard]] Quat FromToRotation(Vec3 from, Vec3 to);

// Spherical interpolation along the shorter arc, t clamped to [0, 1].
[[nodiscard]] Quat Slerp(Quat a, Quat b, float t);
// Spherical interpolation along the shorter arc for any t (extrapolates outside [0, 1]).
[[nodiscard]] Quat SlerpUnclamped(Quat a, Quat b, float t);
// from turned towards to by at most maxDegreesDelta; returns `to` itself once Angle(from, to) is 0,
// so stepping a rotation towards a target ends exactly on it.
[[nodiscard]] Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);

// The inverse rotation (conjugate divided by the squared norm).
[[nodiscard]] Quat Inverse(Quat q);
// q scaled to unit length; the identity when q is (nearly) zero.
[[nodiscard]] Quat Normalize(Quat q);

// World direction of the local +Z, +X and +Y axes under rotation q.
[[nodiscard]] Vec3 Forward(Quat q);
[[nodiscard]] Vec3 Right(Quat q);
[[nodiscard]] Vec3 Up(Quat q);

}  // namespace engine
