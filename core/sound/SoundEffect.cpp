// SoundEffect: the base behaviour and the registry of effect types. Depends on SoundAsset.
// Main thread only.
#include "core/sound/SoundEffect.h"

#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "core/sound/SoundAsset.h"

namespace vorn {
namespace {
// Keeps a table of factories by type name and uses it to turn JSON entries into effect objects and
// back. Reading an entry looks up its "type", creates the effect and lets it read the remaining
// fields, so a type must be registered before an asset naming it is read. The table is a
// function-local static, built on first use, so registration also works during static
// initialisation.
std::map<std::string, std::function<std::unique_ptr<SoundEffect>()>, std::less<>>& Types() {
  static std::map<std::string, std::function<std::unique_ptr<SoundEffect>()>, std::less<>> types;
  return types;
}
}  // namespace

void SoundEffect::Initialize(SoundAsset& source) {
  Asset = engine::Ref<SoundAsset>(&source);
  // A snapshot of the asset's source: the asset must have created it already, or the effect holds
  // none.
  _source = engine::Ref<engine::AudioSource>(source.Source());
}

void SoundEffect::SetClip(std::shared_ptr<engine::AudioClip> clip) {
  _clip = std::move(clip);
  // Cleared for each clip, even the same one again, so an effect that has finished can run anew.
  IsCompletedEffect = false;
}

void SoundEffect::RegisterType(std::string typeName, std::function<std::unique_ptr<SoundEffect>()> factory) {
  // Registering a name again replaces its earlier factory.
  Types()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<SoundEffect> SoundEffect::Create(std::string_view typeName) {
  auto it = Types().find(typeName);
  if (it == Types().end())
    throw std::invalid_argument(
        fmt::format("unknown sound effect type '{}'; register it with SoundEffect::RegisterType", typeName));
  return it->second();
}

void to_json(nlohmann::json& json, const engine::ClonePtr<SoundEffect>& effect) {
  if (!effect) {
    json = nullptr;
    return;
  }
  json = effect->WriteFields();
  // Written after the fields, because the assignment above replaces the whole object.
  json["type"] = std::string(effect->TypeName());
}

void from_json(const nlohmann::json& json, engine::ClonePtr<SoundEffect>& effect) {
  if (json.is_null()) {
    effect = engine::ClonePtr<SoundEffect>();
    return;
  }
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
    throw nlohmann::json::type_error::create(302, "a sound effect is an object with a text member \"type\"", &json);
  std::unique_ptr<SoundEffect> created;
  try {
    created = SoundEffect::Create(json["type"].get<std::string>());
  } catch (const std::invalid_argument& e) {
    // Rethrown as a JSON exception, so code reading an asset can handle an unknown type like any
    // other malformed entry.
    throw nlohmann::json::other_error::create(501, e.what(), &json);
  }
  nlohmann::json fields = json;
  // Removed from a copy, so the effect sees only its own fields and the caller's JSON stays
  // intact.
  fields.erase("type");
  try {
    created->ReadFields(fields);
  } catch (const engine::JsonError& e) {
    throw nlohmann::json::other_error::create(501, e.what(), &json);
  }
  // Assigned last: if creation or field reading throws, the target keeps its former value.
  effect = engine::ClonePtr<SoundEffect>(std::move(created));
}

}  // namespace vorn
