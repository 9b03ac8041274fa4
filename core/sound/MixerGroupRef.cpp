// MixerGroupRef resolution against the world's resources. Depends on AudioMixerAsset.
// Main thread only.
#include "core/sound/MixerGroupRef.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/sound/AudioMixerAsset.h"
#include "engine/core/Resources.h"

namespace vorn {

// Turns a pair of names into a live mixer group by loading the asset named by mixer and then
// searching its mixer for group. An empty mixer name skips both lookups and gives null, even when
// group is filled in. A failed lookup throws, so a null result stands for direct output alone.
engine::AudioMixerGroup* MixerGroupRef::Resolve() const {
  if (!IsSet()) return nullptr;
  auto asset = engine::Resources::Load<AudioMixerAsset>(mixer);
  if (!asset || !asset->Mixer())
    throw std::runtime_error(
        fmt::format("mixer group '{}' names the mixer asset '{}', which does not exist or describes no mixer; add "
                    "resources/{}.json of type AudioMixerAsset or fix the name",
                    group, mixer, mixer));
  engine::AudioMixerGroup* found = asset->Mixer()->FindGroup(group);
  if (found == nullptr)
    throw std::runtime_error(
        fmt::format("the mixer '{}' has no group '{}'; name one of its groups or add it to the mixer", mixer, group));
  return found;
}

}  // namespace vorn
