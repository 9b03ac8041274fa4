// SoundClipLibrary: the world's cache of shipped sound clips (<assets>/sounds/<name>.wav),
// so that every sound asset naming a clip shares one decoded copy; and the JSON form of a
// clip inside assets: its name. Depends on engine/audio AudioClip and engine/core
// WorldSystem. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/WorldSystem.h"

namespace vorn {

class SoundClipLibrary : public engine::WorldSystem {
 public:
  // The clip <assets>/sounds/<name>.wav of the current world, decoded on first use. A missing
  // or malformed file is an engine::AudioFormatError naming it.
  [[nodiscard]] static std::shared_ptr<engine::AudioClip> Load(const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> _clips;
};

}  // namespace vorn

// A clip is written as its name and read by loading the shipped file of that name.
template <>
struct nlohmann::adl_serializer<std::shared_ptr<engine::AudioClip>> {
  static void to_json(nlohmann::json& json, const std::shared_ptr<engine::AudioClip>& clip);
  static void from_json(const nlohmann::json& json, std::shared_ptr<engine::AudioClip>& clip);
};
