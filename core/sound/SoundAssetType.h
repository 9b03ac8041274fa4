// SoundAssetType: how a sound asset plays (music on the main voice, effects and UI as
// layered one-shots) and which mixer group it belongs to. Depends on nothing. Any thread.
#pragma once

#include <string_view>

namespace vorn {

// The kinds of sound; the values are stored in sound assets.
enum class SoundAssetType { Music = 0, Effects = 1, UI = 2 };

// The exposed mixer parameter of the kind's group ("VolumeMusic", "VolumeEffects",
// "VolumeUI"); throws std::out_of_range naming `parameterName` for a value outside the enumeration.
[[nodiscard]] std::string_view MixerParameterOf(SoundAssetType soundType, std::string_view parameterName = "soundType");

}  // namespace vorn
