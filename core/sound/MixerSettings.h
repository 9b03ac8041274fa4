// MixerSettings: the volumes (in dB) that switching a mixer group on restores, one per sound
// kind. A plain record inside the sound settings asset. Depends on engine/core Json. Any thread.
#pragma once

#include <string_view>
#include <tuple>

#include "engine/core/Json.h"

namespace vorn {

class MixerSettings {
 public:
  MixerSettings() = default;
  // Volumes of the Music, Effects and UI groups when they are on.
  MixerSettings(float music, float effects, float ui)
      : _defaultVolumeMusic(music), _defaultVolumeEffects(effects), _defaultVolumeUI(ui) {}

  // Value of "VolumeMusic" while music is on.
  [[nodiscard]] float DefaultVolumeMusic() const { return _defaultVolumeMusic; }
  // Value of "VolumeEffects" while effects are on.
  [[nodiscard]] float DefaultVolumeEffects() const { return _defaultVolumeEffects; }
  // Value of "VolumeUI" while UI sounds are on.
  [[nodiscard]] float DefaultVolumeUI() const { return _defaultVolumeUI; }

 private:
  friend struct engine::Fields<MixerSettings>;
  float _defaultVolumeMusic = 0;
  float _defaultVolumeEffects = 0;
  float _defaultVolumeUI = 0;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::MixerSettings> {
  using M = vorn::MixerSettings;
  static constexpr std::string_view Name = "MixerSettings";
  static constexpr auto List = std::make_tuple(engine::Field("defaultVolumeMusic", &M::_defaultVolumeMusic),
                                               engine::Field("defaultVolumeEffects", &M::_defaultVolumeEffects),
                                               engine::Field("defaultVolumeUI", &M::_defaultVolumeUI));
};
