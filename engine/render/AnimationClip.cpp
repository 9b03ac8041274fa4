// AnimationClip: property names, curve replacement and the derived length.
// Depends on fmt. Main thread only.
#include "engine/render/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Keeps a clip's curves unique per path and property and its events sorted by time. Out-of-range
// lengths, incomplete events and unknown property names throw before anything is stored, and a
// property given as text is translated first, then handled like the enum form. The play length is
// worked out from the stored keys and events on each request unless a positive one was set.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 9> kPropertyNames{{
    {"localPosition.x", AnimatedProperty::LocalPositionX},
    {"localPosition.y", AnimatedProperty::LocalPositionY},
    {"localPosition.z", AnimatedProperty::LocalPositionZ},
    {"localEulerAngles.x", AnimatedProperty::LocalEulerAnglesX},
    {"localEulerAngles.y", AnimatedProperty::LocalEulerAnglesY},
    {"localEulerAngles.z", AnimatedProperty::LocalEulerAnglesZ},
    {"localScale.x", AnimatedProperty::LocalScaleX},
    {"localScale.y", AnimatedProperty::LocalScaleY},
    {"localScale.z", AnimatedProperty::LocalScaleZ},
}};

}  // namespace

AnimatedProperty ParseAnimatedProperty(std::string_view name) {
  for (const auto& [text, property] : kPropertyNames)
    if (text == name) return property;
  throw std::invalid_argument(
      fmt::format("'{}' is not an animatable property; use localPosition, localEulerAngles or "
                  "localScale followed by .x, .y or .z",
                  name));
}

// Keys ending at 1.5 s and an event at 2 s give 2. A clip without keys or events gives 0, so
// callers must check before dividing.
float AnimationClip::Length() const {
  if (_length > 0) return _length;
  float latest = 0;
  // Looks at the last key alone, which relies on Keys() being in time order.
  for (const auto& b : _curves)
    if (!b.curve.Keys().empty()) latest = std::max(latest, b.curve.Keys().back().time);
  for (const auto& e : _events) latest = std::max(latest, e.time);
  return latest;
}

void AnimationClip::SetLength(float seconds) {
  // The negated comparison also refuses NaN, for which a plain "seconds < 0" would be false.
  if (!(seconds >= 0)) {
    throw std::invalid_argument(
        fmt::format("clip '{}': length {} is negative; use 0 to derive it from the keys", _name, seconds));
  }
  _length = seconds;
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  for (auto& b : _curves)
    if (b.path == path && b.property == property) {
      // The replaced curve keeps its index in the list; a new pair goes to the end.
      b.curve = std::move(curve);
      return;
    }
  _curves.push_back({std::move(path), property, std::move(curve)});
}

void AnimationClip::SetCurve(std::string path, std::string_view property, AnimationCurve curve) {
  SetCurve(std::move(path), ParseAnimatedProperty(property), std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent event) {
  if (event.functionName.empty() || !(event.time >= 0)) {
    throw std::invalid_argument(
        fmt::format("clip '{}': an event needs a function name and a time of 0 or more (got "
                    "'{}' at {})",
                    _name, event.functionName, event.time));
  }
  // Finds the first event later than the new one, so events at equal times stay in the order they
  // were added.
  auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  _events.insert(at, std::move(event));
}

}  // namespace engine
