// Fade: the curve-driven volume of a sound asset's source. Depends on SoundAsset.
// Main thread only.
#include "core/sound/Fade.h"

#include <algorithm>

#include "core/sound/SoundAsset.h"

namespace vorn {
namespace {
// A loop is faded through its first pass only up to here.
constexpr float kLoopFadeEnd = 0.9f;
}  // namespace

float Fade::TimeSound() const {
  engine::AudioSource* source = _source.Get();
  if (source == nullptr || !_clip || !source->IsPlaying()) return 0;
  const float length = _clip->Length();
  return length > 0 ? source->Time() / length : 0;
}

void Fade::Update() {
  engine::AudioSource* source = _source.Get();
  SoundAsset* asset = Asset.Get();
  if (source == nullptr || !_clip || asset == nullptr || !source->IsPlaying()) return;
  const float volume = asset->Settings().Volume();
  if (!IsCompletedEffect) source->SetVolume(std::clamp(_fade.Evaluate(TimeSound()), 0.0f, std::max(0.0f, volume)));
  if (asset->Settings().IsLoop() && TimeSound() >= kLoopFadeEnd) IsCompletedEffect = true;
}

}  // namespace vorn
