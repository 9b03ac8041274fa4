// AudioMixer: a tree of mixer groups (Master at the root) with volumes in decibels, and
// parameters exposed by name that drive group volumes. Sources route into a group; the
// audio system multiplies the group gains up the tree. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

// The silence floor of a group volume: at or below it the gain is exactly 0.
inline constexpr float kMixerSilenceDb = -80.0f;
// The loudest a group volume can be set to.
inline constexpr float kMixerMaxDb = 20.0f;

// Linear gain of a level in decibels: 0 at or below -80 dB, else 10^(dB/20).
[[nodiscard]] float DbToLinear(float db);

class AudioMixer;

// One group of a mixer. Owned by its mixer; hold it by Ref<AudioMixerGroup> across frames.
class AudioMixerGroup : public Object {
 public:
  // Made by AudioMixer::AddGroup; public for make_unique.
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);

  // The mixer that owns the group.
  [[nodiscard]] AudioMixer& Mixer() const { return *_mixer; }
  // The group this one feeds, or null for the master group.
  [[nodiscard]] AudioMixerGroup* Parent() const { return _parent; }
  // Groups that feed this one, in the order added.
  [[nodiscard]] const std::vector<AudioMixerGroup*>& Children() const { return _children; }
  // Names from the master group down to this one: "Master/Music".
  [[nodiscard]] std::string Path() const;

  // The group's own volume in dB (0 by default), clamped to [-80, 20].
  [[nodiscard]] float VolumeDb() const { return _volumeDb; }
  // Throws std::invalid_argument for NaN.
  void SetVolumeDb(float db);
  // Linear gain of this group times the gains of every group above it.
  [[nodiscard]] float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixer* _mixer;
  AudioMixerGroup* _parent;
  std::vector<AudioMixerGroup*> _children;
  float _volumeDb = 0;
};

class AudioMixer : public Object {
 public:
  // A mixer with just its master group.
  explicit AudioMixer(std::string name, std::string masterName = "Master");
  ~AudioMixer() override;

  // The usual game mixer: Master with Music, Effects and UI below it, and the exposed
  // parameters "VolumeMaster", "VolumeMusic", "VolumeEffects" and "VolumeUI" at 0 dB.
  [[nodiscard]] static std::shared_ptr<AudioMixer> CreateDefault(std::string name = "Mixer");
  // Builds a mixer from its JSON description:
  //   {"name": "Game", "master": {"name": "Master", "volume": 0, "children": [{"name": "Music"}]},
  //    "exposed": [{"name": "VolumeMusic", "group": "Music", "value": -10}]}
  // "volume" and "value" (the parameter's default, which sets the group volume) are in dB;
  // "volume", "children", "exposed" and "value" are optional. Throws JsonError on unknown
  // members, wrong types, duplicate group or parameter names and unknown groups.
  [[nodiscard]] static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& json);
  // Parses the text first; `what` names the source in error messages.
  [[nodiscard]] static std::shared_ptr<AudioMixer> FromJsonText(std::string_view text, std::string_view what);

  // The root group.
  [[nodiscard]] AudioMixerGroup& Master() const { return *_groups.front(); }
  // Adds a group under `parent` (a group of this mixer). Group names are unique within a
  // mixer: a duplicate throws std::invalid_argument.
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup& parent);
  // Exposes the volume of `group` as a parameter. Throws std::invalid_argument when the name is
  // already exposed or the group belongs to another mixer.
  void ExposeVolume(std::string parameter, AudioMixerGroup& group);

  // Sets an exposed parameter in dB (clamped to [-80, 20]); false when no such parameter.
  bool SetFloat(std::string_view parameter, float value);
  // Reads an exposed parameter; false (and `value` untouched) when no such parameter.
  [[nodiscard]] bool GetFloat(std::string_view parameter, float& value) const;
  // Names of the exposed parameters, in the order exposed.
  [[nodiscard]] std::vector<std::string> ExposedParameters() const;

  // Groups whose path contains the given '/'-separated names as consecutive whole segments,
  // in tree order: "Master" gives every group, "Music" gives Master/Music and what is below it,
  // "Master/Music" the same; "" gives every group.
  [[nodiscard]] std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view path) const;
  // The group with exactly this name, or null.
  [[nodiscard]] AudioMixerGroup* FindGroup(std::string_view name) const;

 private:
  struct Exposed {
    std::string name;
    AudioMixerGroup* group;
  };
  const Exposed* FindExposed(std::string_view name) const;

  std::vector<std::unique_ptr<AudioMixerGroup>> _groups;  // in the order added; the master first
  std::vector<Exposed> _exposed;
};

}  // namespace engine
