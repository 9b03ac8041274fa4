// Fade: a sound effect that drives the source's volume from a curve over the play position
// (0 at the start of the clip, 1 at its end), cut to the range 0..the asset's volume. A
// looping sound follows the curve only until 90 % of its first pass, until the next play
// re-arms it. Depends on SoundEffect and engine/math AnimationCurve. Main thread only.
#pragma once

#include <string_view>
#include <tuple>

#include "core/sound/SoundEffect.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathJson.h"

namespace vorn {

class Fade : public SoundEffectOf<Fade> {
 public:
  Fade() = default;
  // A fade along the curve (code and tests; assets read it from "fade").
  explicit Fade(engine::AnimationCurve fade) : _fade(std::move(fade)) {}

  // The play position of the source as a fraction of the clip while it plays, else 0.
  [[nodiscard]] float TimeSound() const;
  // Sets the volume from the curve while armed; arms off at 90 % of a looping clip.
  void Update() override;

 private:
  friend struct engine::Fields<Fade>;
  engine::AnimationCurve _fade;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::Fade> {
  static constexpr std::string_view Name = "Fade";
  static constexpr auto List = std::make_tuple(engine::Field("fade", &vorn::Fade::_fade));
};
