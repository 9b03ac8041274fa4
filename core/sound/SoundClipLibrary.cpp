// SoundClipLibrary: decoding and caching of the shipped clips. Depends on engine/audio and
// engine/core World (the assets folder). Main thread only.
#include "core/sound/SoundClipLibrary.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/World.h"

namespace vorn {

// Finds a clip by name in the current world's cache and decodes its WAV file on a miss; the JSON
// functions below use the same path, so reading an asset loads its clips. The name is the cache
// key and the file stem alike: "shot" maps to sounds/shot.wav under the assets folder.
std::shared_ptr<engine::AudioClip> SoundClipLibrary::Load(const std::string& name) {
  auto& library = engine::World::Current().System<SoundClipLibrary>();
  if (auto it = library._clips.find(name); it != library._clips.end()) return it->second;
  const std::filesystem::path path =
      std::filesystem::path(engine::World::Current().Options().assetsDir) / "sounds" / (name + ".wav");
  if (!std::filesystem::exists(path))
    throw engine::AudioFormatError(
        fmt::format("sound clip '{}' not found at {}; ship the WAV file there or fix the name", name, path.string()));
  auto clip = engine::AudioClip::Load(path);
  // Stored only after a successful load; a missing or malformed file throws earlier, so a later
  // call tries the disk again.
  library._clips.emplace(name, clip);
  return clip;
}

}  // namespace vorn

void nlohmann::adl_serializer<std::shared_ptr<engine::AudioClip>>::to_json(
    nlohmann::json& json, const std::shared_ptr<engine::AudioClip>& clip) {
  json = clip ? nlohmann::json(clip->Name()) : nlohmann::json(nullptr);
}

void nlohmann::adl_serializer<std::shared_ptr<engine::AudioClip>>::from_json(const nlohmann::json& json,
                                                                             std::shared_ptr<engine::AudioClip>& clip) {
  // Null is a valid entry and is tested before the text check, which would reject it. It reads
  // back the null that to_json writes for an empty pointer.
  if (json.is_null()) {
    clip = nullptr;
    return;
  }
  if (!json.is_string())
    throw nlohmann::json::type_error::create(302, "a sound clip is named by a text (the WAV file's stem)", &json);
  clip = vorn::SoundClipLibrary::Load(json.get<std::string>());
}
