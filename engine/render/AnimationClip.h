// AnimationClip: keyframed curves that move transforms below an animator's object, found by
// path ("Body/ArmL"; empty for the object itself), and named events fired at clip times.
// Shared between animators through std::shared_ptr; immutable while animators play it.
// Depends on engine/math AnimationCurve and engine/core Component (MessageArg). Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

// The transform values a curve can drive.
enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalEulerAnglesX,
  LocalEulerAnglesY,
  LocalEulerAnglesZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
};

// "localPosition.x" … "localScale.z" to the property; other text is an invalid-argument error
// listing the accepted names.
[[nodiscard]] AnimatedProperty ParseAnimatedProperty(std::string_view name);

// One curve bound to a property of the transform at a path.
struct AnimationCurveBinding {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  AnimationCurve curve;
};

// A call of `functionName` on the animator's object (GameObject::SendMessage) when the
// playhead passes `time` seconds.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  MessageArg arg;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "Clip") : _name(std::move(name)) {}

  [[nodiscard]] const std::string& Name() const { return _name; }
  // Seconds of one play-through: the value set, else the latest key or event time.
  [[nodiscard]] float Length() const;
  // A negative length is an invalid-argument error; 0 goes back to the derived length.
  void SetLength(float seconds);
  // Whether states playing this clip loop (unless the state says otherwise).
  [[nodiscard]] bool IsLooping() const { return _loop; }
  void SetLooping(bool loop) { _loop = loop; }

  // Sets the curve of a property at a path, replacing an earlier one for the same pair.
  void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  // Same, with the property by name ("localEulerAngles.y").
  void SetCurve(std::string path, std::string_view property, AnimationCurve curve);
  [[nodiscard]] const std::vector<AnimationCurveBinding>& Curves() const { return _curves; }

  // Adds an event (kept in time order); an empty function name or a negative time is an
  // invalid-argument error.
  void AddEvent(AnimationEvent event);
  [[nodiscard]] const std::vector<AnimationEvent>& Events() const { return _events; }

 private:
  std::string _name;
  float _length = 0;
  bool _loop = false;
  std::vector<AnimationCurveBinding> _curves;
  std::vector<AnimationEvent> _events;
};

}  // namespace engine
