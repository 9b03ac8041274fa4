// SoundManagerSettings: the sound settings asset — the game's mixer and the default volumes
// of its Music, Effects and UI groups — with the switch that turns a whole group off (-80 dB)
// and back on to its default. Depends on AudioMixerAsset, MixerSettings and engine/core
// Resources. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "core/sound/AudioMixerAsset.h"
#include "core/sound/MixerSettings.h"
#include "core/sound/SoundAssetType.h"
#include "engine/core/Resources.h"

namespace vorn {

class SoundManagerSettings : public engine::Asset<SoundManagerSettings> {
 public:
  // The off value of a group volume.
  static constexpr float kOffVolume = -80.0f;

  SoundManagerSettings() = default;
  // Settings over a mixer asset (code and tests; assets name the mixer in "globalMixer").
  SoundManagerSettings(engine::AssetRef<AudioMixerAsset> globalMixer, MixerSettings mixerSettings)
      : _globalMixer(std::move(globalMixer)), _mixerSettings(mixerSettings) {}

  // A resource path kept for designers; loading does not use it.
  [[nodiscard]] const std::string& PathSoundAssets() const { return _pathSoundAssets; }
  // The mixer whose exposed parameters are set; null when the asset names none or it is missing.
  [[nodiscard]] std::shared_ptr<engine::AudioMixer> GlobalMixer() const;
  // The volumes that switching on restores.
  [[nodiscard]] const MixerSettings& Volumes() const { return _mixerSettings; }

  // Sets the kind's group parameter to -80. A kind outside the enumeration is std::out_of_range
  // naming "soundType" and nothing is set; a missing mixer is a logic error naming the asset.
  void DisableMixer(SoundAssetType soundType);
  // Sets the kind's group parameter to its default volume; errors as DisableMixer.
  void EnableMixer(SoundAssetType soundType);

 private:
  friend struct engine::Fields<SoundManagerSettings>;
  void SetParameter(SoundAssetType soundType, float value);
  [[nodiscard]] float DefaultVolume(SoundAssetType soundType) const;

  std::string _pathSoundAssets;
  engine::AssetRef<AudioMixerAsset> _globalMixer;
  MixerSettings _mixerSettings;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::SoundManagerSettings> {
  using S = vorn::SoundManagerSettings;
  static constexpr std::string_view Name = "SoundManagerSettings";
  static constexpr auto List = std::make_tuple(engine::Field("pathSoundAssets", &S::_pathSoundAssets),
                                               engine::Field("globalMixer", &S::_globalMixer),
                                               engine::Field("mixerSettings", &S::_mixerSettings));
};
