// MixerGroupRef: a sound asset's reference to one group of a mixer asset, written in JSON as
// {"mixer": "<mixer asset name>", "group": "<group name>"}; resolved on use against the
// world's shared mixer asset. Depends on AudioMixerAsset. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Json.h"

namespace vorn {

struct MixerGroupRef {
  // Name of the AudioMixerAsset in the resources; empty for no group (direct output).
  std::string mixer;
  // Name of the group in that mixer.
  std::string group;

  // False for the empty reference.
  [[nodiscard]] bool IsSet() const { return !mixer.empty(); }
  // The group, or null for the empty reference. A missing mixer asset or an unknown group is
  // a runtime error naming both.
  [[nodiscard]] engine::AudioMixerGroup* Resolve() const;
  bool operator==(const MixerGroupRef&) const = default;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::MixerGroupRef> {
  static constexpr std::string_view Name = "MixerGroupRef";
  static constexpr auto List = std::make_tuple(engine::Field("mixer", &vorn::MixerGroupRef::mixer),
                                               engine::Field("group", &vorn::MixerGroupRef::group));
};
