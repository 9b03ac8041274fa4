// SoundManagerSettings: switching mixer groups off and on. Depends on engine/audio.
// Main thread only.
#include "core/sound/SoundManagerSettings.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vorn {

std::shared_ptr<engine::AudioMixer> SoundManagerSettings::GlobalMixer() const {
  auto asset = _globalMixer.Get();
  return asset ? asset->Mixer() : nullptr;
}

float SoundManagerSettings::DefaultVolume(SoundAssetType soundType) const {
  switch (soundType) {
    case SoundAssetType::Music:
      return _mixerSettings.DefaultVolumeMusic();
    case SoundAssetType::Effects:
      return _mixerSettings.DefaultVolumeEffects();
    case SoundAssetType::UI:
      return _mixerSettings.DefaultVolumeUI();
  }
  static_cast<void>(MixerParameterOf(soundType));  // throws the out-of-range error
  return kOffVolume;
}

void SoundManagerSettings::SetParameter(SoundAssetType soundType, float value) {
  const std::string_view parameter = MixerParameterOf(soundType);
  auto mixer = GlobalMixer();
  if (!mixer)
    throw std::logic_error(
        fmt::format("sound settings '{}' have no mixer to switch ('{}'); name an AudioMixerAsset in \"globalMixer\"",
                    Name(), _globalMixer.Name()));
  // A parameter the mixer does not expose is ignored, as the mixer itself does.
  static_cast<void>(mixer->SetFloat(parameter, value));
}

void SoundManagerSettings::DisableMixer(SoundAssetType soundType) { SetParameter(soundType, kOffVolume); }

void SoundManagerSettings::EnableMixer(SoundAssetType soundType) { SetParameter(soundType, DefaultVolume(soundType)); }

}  // namespace vorn
