// AudioMixerAsset: builds the engine mixer from the asset's description. Depends on
// engine/audio. Main thread only.
#include "core/sound/AudioMixerAsset.h"

#include <fmt/format.h>

#include "engine/core/Json.h"

namespace vorn {

std::shared_ptr<AudioMixerAsset> AudioMixerAsset::FromMixer(std::shared_ptr<engine::AudioMixer> audioMixer) {
  auto asset = std::make_shared<AudioMixerAsset>();
  if (audioMixer) asset->SetName(audioMixer->Name());
  asset->_mixer = std::move(audioMixer);
  return asset;
}

void AudioMixerAsset::OnLoaded() {
  if (mixer.is_null()) return;
  // A clone builds its own mixer: two assets never share group volumes.
  try {
    _mixer = engine::AudioMixer::FromJson(mixer);
  } catch (const engine::JsonError& e) {
    throw engine::JsonError(fmt::format("audio mixer asset '{}': {}", Name(), e.what()));
  }
}

}  // namespace vorn
