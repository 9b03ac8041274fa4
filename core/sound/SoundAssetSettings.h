// SoundAssetSettings: how a sound asset plays — its kind, mixer group, loop, volume, random
// clip choice, play-on-enable, wait-while-playing, and 3D blend and distances. A plain
// record inside the sound asset, read from its "settings" member. Depends on MixerGroupRef.
// Main thread only (resolving the group reads the resources).
#pragma once

#include <string_view>
#include <tuple>

#include "core/sound/MixerGroupRef.h"
#include "core/sound/SoundAssetType.h"
#include "engine/core/Json.h"

namespace vorn {

class SoundAssetSettings {
 public:
  // How Play plays the sound.
  [[nodiscard]] SoundAssetType AssetType() const { return _assetType; }
  // The output group of the source (empty reference: direct output).
  [[nodiscard]] const MixerGroupRef& MixerGroup() const { return _audioMixer; }
  [[nodiscard]] bool IsLoop() const { return _isLoop; }
  // Source volume, one-shot volume scale and upper bound of a fade.
  [[nodiscard]] float Volume() const { return _volume; }
  // Play a random clip instead of clip 0.
  [[nodiscard]] bool IsRandom() const { return _isRandomSound; }
  [[nodiscard]] bool PlayOnEnabled() const { return _playOnEnabled; }
  // Play does nothing while the source plays; one-shots restart the source instead of layering.
  [[nodiscard]] bool WaitPlay() const { return _waitPlay; }
  [[nodiscard]] float SpatialBlend() const { return _spatialBlend; }
  [[nodiscard]] float MinDistance() const { return _minDistance; }
  [[nodiscard]] float MaxDistance() const { return _maxDistence; }

 private:
  friend struct engine::Fields<SoundAssetSettings>;
  SoundAssetType _assetType = SoundAssetType::Music;
  MixerGroupRef _audioMixer;
  bool _isLoop = false;
  float _volume = 1;
  bool _isRandomSound = false;
  bool _playOnEnabled = false;
  bool _waitPlay = false;
  float _spatialBlend = 0;
  float _minDistance = 0;
  float _maxDistence = 0;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::SoundAssetSettings> {
  using S = vorn::SoundAssetSettings;
  static constexpr std::string_view Name = "SoundAssetSettings";
  static constexpr auto List = std::make_tuple(
      engine::Field("assetType", &S::_assetType), engine::Field("audioMixer", &S::_audioMixer),
      engine::Field("isLoop", &S::_isLoop), engine::Field("volume", &S::_volume),
      engine::Field("isRandomSound", &S::_isRandomSound), engine::Field("playOnEnabled", &S::_playOnEnabled),
      engine::Field("waitPlay", &S::_waitPlay), engine::Field("spatialBlend", &S::_spatialBlend),
      engine::Field("minDistance", &S::_minDistance), engine::Field("maxDistence", &S::_maxDistence));
};
