// Scalar helpers with the exact thresholds and formulas game code was tuned against: clamps,
// lerps, smoothing, damping and angle wrapping, all in single precision.
// Depends on nothing but <cmath>. Pure functions: any thread may call them.
#pragma once

#include <limits>

namespace engine {

// v limited to [min, max] (min wins when the bounds are crossed).
[[nodiscard]] float Clamp(float v, float min, float max);
// v limited to [min, max] (min wins when the bounds are crossed).
[[nodiscard]] int Clamp(int v, int min, int max);
// v limited to [0, 1].
[[nodiscard]] float Clamp01(float v);

// a + (b - a) * t with t clamped to [0, 1].
[[nodiscard]] float Lerp(float a, float b, float t);
// a + (b - a) * t for any t, extrapolating outside [0, 1].
[[nodiscard]] float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b as a fraction clamped to [0, 1]; 0 when a == b.
[[nodiscard]] float InverseLerp(float a, float b, float v);

// t wrapped into [0, length]: t - floor(t / length) * length, clamped against rounding.
[[nodiscard]] float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
[[nodiscard]] float PingPong(float t, float length);
// current moved towards target by at most maxDelta, never past it (a negative maxDelta moves away).
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);
// Hermite ease between from and to: t = clamp01(t); t = -2t^3 + 3t^2; to * t + from * (1 - t).
[[nodiscard]] float SmoothStep(float from, float to, float t);

// One step of a critically damped spring from current towards target, reaching it in roughly
// smoothTime seconds; velocity carries the spring's speed between calls. The step is limited to
// maxSpeed units per second (pass infinity for no limit) and never overshoots the target.
[[nodiscard]] float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                               float deltaTime);

// The shortest signed difference target - current in degrees, in (-180, 180].
[[nodiscard]] float DeltaAngle(float current, float target);
// Interpolates angles in degrees along the shortest way round, t clamped to [0, 1].
[[nodiscard]] float LerpAngle(float a, float b, float t);

// True when a and b differ by less than max(1e-6 * max(|a|, |b|), 8 * FLT_EPSILON).
[[nodiscard]] bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
[[nodiscard]] float Sign(float v);

// No upper bound for SmoothDamp's speed.
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

}  // namespace engine
