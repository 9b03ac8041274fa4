// SoundAssetType helpers. Depends on fmt. Any thread.
#include "core/sound/SoundAssetType.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vorn {

// Maps each sound kind to a fixed literal, so the returned view stays valid for the whole run.
std::string_view MixerParameterOf(SoundAssetType soundType, std::string_view parameterName) {
  switch (soundType) {
    case SoundAssetType::Music:
      return "VolumeMusic";
    case SoundAssetType::Effects:
      return "VolumeEffects";
    case SoundAssetType::UI:
      return "VolumeUI";
  }
  // Reached only by a value cast from outside the enumeration: 3 gives "soundType: 3 is not a
  // SoundAssetType" with the default parameter name.
  throw std::out_of_range(fmt::format("{}: {} is not a SoundAssetType; use Music (0), Effects (1) or UI (2)",
                                      parameterName, static_cast<int>(soundType)));
}

}  // namespace vorn
