// AnimationCurve: a float function of time given by keyframes joined by cubic Hermite segments,
// used for designer-tuned ramps and for animation clips. Depends on the standard library only.
// A value type: any thread may evaluate a curve that no thread is changing.
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

// One key: the value at a time and the slopes (value per second) arriving and leaving. An
// infinite tangent on either side of a segment makes that segment hold the left key's value.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// Keys kept sorted by time (keys at equal times keep their insertion order, giving a jump).
class AnimationCurve {
 public:
  // The empty curve, which evaluates to 0 everywhere.
  AnimationCurve() = default;
  // A curve through keys given in any order.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight ramp from (t0, v0) to (t1, v1): both tangents are the slope (0 when t0 == t1).
  [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped ease from (t0, v0) to (t1, v1): both tangents are 0.
  [[nodiscard]] static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The flat curve of value between t0 and t1.
  [[nodiscard]] static AnimationCurve Constant(float t0, float t1, float value);

  // The value at time t: 0 for an empty curve; the end key's value before the first or after
  // the last key; otherwise the Hermite segment h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1 with m0 the
  // left key's outTangent, m1 the right key's inTangent and dt the segment length. NaN gives NaN.
  [[nodiscard]] float Evaluate(float t) const;

  // The keys in time order.
  [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }
  // Inserts a key after any keys at the same or an earlier time and returns its index.
  int AddKey(const Keyframe& key);
  // AddKey with zero tangents.
  int AddKey(float time, float value);
  // Removes the key at index; throws std::out_of_range for an index outside [0, Length()).
  void RemoveKey(int index);
  // Number of keys.
  [[nodiscard]] int Length() const { return static_cast<int>(_keys.size()); }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
