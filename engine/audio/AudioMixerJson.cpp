// AudioMixer::FromJson: the mixer description read strictly (unknown members are errors).
// Depends on engine/core/Json.h for the error type. Main thread only.
#include <set>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

// Throwing from here with [[noreturn]] lets callers carry on as if their check had held:
// RequireString dereferences its iterator straight after the guard that calls this.
[[noreturn]] void Fail(std::string_view where, std::string_view problem) {
  throw JsonError(fmt::format("audio mixer {}: {}", where, problem));
}

// Finds only members that must not be there; a missing one is left to RequireString or to the
// caller. The object test comes first because it.key() is valid only for object iterators.
void CheckMembers(const nlohmann::json& j, std::string_view where, const std::set<std::string>& allowed) {
  if (!j.is_object()) Fail(where, fmt::format("expected an object, got {}", j.type_name()));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!allowed.contains(it.key()))
      Fail(where, fmt::format("unknown member \"{}\" (allowed: {})", it.key(), fmt::join(allowed, ", ")));
}

std::string RequireString(const nlohmann::json& j, const char* member, std::string_view where) {
  auto it = j.find(member);
  if (it == j.end() || !it->is_string()) Fail(where, fmt::format("\"{}\" must be a text", member));
  return it->get<std::string>();
}

// Absence alone selects the fallback: a member present as null or as text is an error. The range
// is not checked here, since SetVolumeDb clamps, so 35 dB ends up as 20.
float OptionalDb(const nlohmann::json& j, const char* member, std::string_view where, float fallback) {
  auto it = j.find(member);
  if (it == j.end()) return fallback;
  if (!it->is_number()) Fail(where, fmt::format("\"{}\" must be a number of dB", member));
  return it->get<float>();
}

// Walks the tree depth first and adds each group before reading its children, because AddGroup
// needs the parent to exist. The references held across the recursion stay valid while the mixer
// grows, as groups are kept by unique_ptr.
void ReadChildren(AudioMixer& mixer, AudioMixerGroup& parent, const nlohmann::json& node, const std::string& where) {
  auto children = node.find("children");
  if (children == node.end()) return;
  if (!children->is_array()) Fail(where, "\"children\" must be an array of groups");
  for (size_t i = 0; i < children->size(); ++i) {
    const nlohmann::json& child = (*children)[i];
    std::string at = fmt::format("{}.children[{}]", where, i);
    CheckMembers(child, at, {"name", "volume", "children"});
    std::string name = RequireString(child, "name", at);
    // Tested before AddGroup so that a duplicate surfaces as a JsonError with its position;
    // AddGroup would throw std::invalid_argument, which FromJsonText does not catch. The whole
    // mixer is searched, so a child cannot reuse the master's name either.
    if (mixer.FindGroup(name) != nullptr) Fail(at, fmt::format("a group named \"{}\" exists already", name));
    AudioMixerGroup& group = mixer.AddGroup(std::move(name), parent);
    group.SetVolumeDb(OptionalDb(child, "volume", at, 0));
    ReadChildren(mixer, group, child, at);
  }
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json) {
  CheckMembers(json, "description", {"name", "master", "exposed"});
  auto masterIt = json.find("master");
  if (masterIt == json.end()) Fail("description", "\"master\" is missing; describe the root group");
  CheckMembers(*masterIt, "master", {"name", "volume", "children"});
  auto mixer = std::make_shared<AudioMixer>(RequireString(json, "name", "description"),
                                            RequireString(*masterIt, "name", "master"));
  // The constructor has already made the master group, so its volume is set here and ReadChildren
  // handles only what lies below it.
  mixer->Master().SetVolumeDb(OptionalDb(*masterIt, "volume", "master", 0));
  // The whole tree is built before "exposed" is read, so a parameter can name a group at any
  // depth.
  ReadChildren(*mixer, mixer->Master(), *masterIt, "master");

  auto exposed = json.find("exposed");
  if (exposed == json.end()) return mixer;
  if (!exposed->is_array()) Fail("description", "\"exposed\" must be an array of parameters");
  for (size_t i = 0; i < exposed->size(); ++i) {
    const nlohmann::json& p = (*exposed)[i];
    std::string at = fmt::format("exposed[{}]", i);
    CheckMembers(p, at, {"name", "group", "value"});
    std::string name = RequireString(p, "name", at);
    std::string groupName = RequireString(p, "group", at);
    AudioMixerGroup* group = mixer->FindGroup(groupName);
    if (group == nullptr) Fail(at, fmt::format("no group named \"{}\"", groupName));
    for (const std::string& existing : mixer->ExposedParameters())
      if (existing == name) Fail(at, fmt::format("parameter \"{}\" is exposed twice", name));
    // Without "value" the group's present volume is passed back in and nothing changes: a group
    // read at -5 dB stays at -5, while "value": -10 moves it to -10.
    group->SetVolumeDb(OptionalDb(p, "value", at, group->VolumeDb()));
    mixer->ExposeVolume(std::move(name), *group);
  }
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJsonText(std::string_view text, std::string_view what) {
  // The false argument turns off the parser's exceptions, so bad text gives a discarded value that
  // is reported as a JsonError like the other failures.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw JsonError(fmt::format("{}: not valid JSON; fix the mixer description", what));
  try {
    return FromJson(json);
  } catch (const JsonError& e) {
    // Puts the source name in front of the position, giving for example "game.json: audio mixer
    // exposed[0]: ...".
    throw JsonError(fmt::format("{}: {}", what, e.what()));
  }
}

}  // namespace engine
