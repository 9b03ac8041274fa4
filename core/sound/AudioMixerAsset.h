// AudioMixerAsset: a data asset holding the game's audio mixer — its groups and exposed
// volume parameters, described in the engine mixer's JSON form and built once per load.
// Sound assets route into its groups; the sound settings switch its parameters.
// Depends on engine/audio AudioMixer and engine/core Resources. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"

namespace vorn {

class AudioMixerAsset : public engine::Asset<AudioMixerAsset> {
 public:
  // The mixer description (see engine::AudioMixer::FromJson); null builds no mixer.
  nlohmann::json mixer;

  // An asset around a mixer made in code (tests, tools).
  [[nodiscard]] static std::shared_ptr<AudioMixerAsset> FromMixer(std::shared_ptr<engine::AudioMixer> audioMixer);

  // The built mixer; null when the description is empty.
  [[nodiscard]] const std::shared_ptr<engine::AudioMixer>& Mixer() const { return _mixer; }
  // Builds the mixer from the description; a bad description is a JsonError naming the asset.
  void OnLoaded() override;

 private:
  std::shared_ptr<engine::AudioMixer> _mixer;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::AudioMixerAsset> {
  static constexpr std::string_view Name = "AudioMixerAsset";
  static constexpr auto List = std::make_tuple(engine::Field("mixer", &vorn::AudioMixerAsset::mixer));
};
