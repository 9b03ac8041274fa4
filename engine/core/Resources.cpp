// Asset type registry, the world's asset cache and the JSON file loader. Main thread only.
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/ResourceCache.h"
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::map<std::string, std::function<std::shared_ptr<ScriptableObject>()>>& Types() {
  static std::map<std::string, std::function<std::shared_ptr<ScriptableObject>()>> types;
  return types;
}

fs::path Root() { return fs::path(World::Current().Options().assetsDir) / "resources"; }

std::shared_ptr<ScriptableObject> ReadFile(const std::string& name, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("cannot read asset file '{}'", path.string()));
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(fmt::format("asset '{}' ({}) is not valid JSON: {}", name, path.string(), e.what()));
  }
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
    throw JsonError(
        fmt::format("asset '{}' ({}) needs a string member \"type\" naming its asset type", name, path.string()));
  const std::string type = json["type"].get<std::string>();
  auto it = Types().find(type);
  if (it == Types().end())
    throw JsonError(
        fmt::format("asset '{}' has the unknown type '{}'; register it with Resources::RegisterType", name, type));
  json.erase("type");
  auto asset = it->second();
  asset->SetName(fs::path(name).filename().string());
  try {
    asset->ReadFields(json);
  } catch (const JsonError& e) {
    throw JsonError(fmt::format("asset '{}' ({}): {}", name, path.string(), e.what()));
  }
  asset->OnLoaded();
  return asset;
}

}  // namespace

ResourceCache& WorldResources(World& world);

void Resources::RegisterType(std::string typeName, std::function<std::shared_ptr<ScriptableObject>()> factory) {
  Types()[std::move(typeName)] = std::move(factory);
}

std::shared_ptr<ScriptableObject> Resources::LoadAny(const std::string& name) {
  auto& cache = WorldResources(World::Current()).assets;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const fs::path path = Root() / (name + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  auto asset = ReadFile(name, path);
  cache[name] = asset;
  return asset;
}

std::vector<std::string> Resources::AssetNames(const std::string& folder) {
  std::vector<std::string> names;
  const fs::path root = Root();
  const fs::path base = folder.empty() ? root : root / folder;
  std::error_code ec;
  if (fs::is_directory(base, ec)) {
    for (const auto& entry : fs::recursive_directory_iterator(base, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      fs::path rel = fs::relative(entry.path(), root);
      rel.replace_extension();
      names.push_back(rel.generic_string());
    }
  }
  // Assets added in code belong to the folder of their name.
  for (const auto& [name, asset] : WorldResources(World::Current()).assets)
    if ((folder.empty() || name.rfind(folder + "/", 0) == 0) &&
        std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void Resources::Add(const std::string& name, std::shared_ptr<ScriptableObject> asset) {
  if (asset && asset->Name().empty()) asset->SetName(fs::path(name).filename().string());
  WorldResources(World::Current()).assets[name] = std::move(asset);
}

void Resources::UnloadAll() { WorldResources(World::Current()).assets.clear(); }

void Resources::ThrowCast(const std::string& name, const ScriptableObject& asset) {
  throw InvalidCastError(
      fmt::format("asset '{}' is a {}, not the type it was loaded as", name, std::string(asset.TypeName())));
}

void to_json(nlohmann::json& j, const TemplateRef& r) { j = r.Name(); }
void from_json(const nlohmann::json& j, TemplateRef& r) { r = TemplateRef(j.get<std::string>()); }
void to_json(nlohmann::ordered_json& j, const TemplateRef& r) { j = r.Name(); }
void from_json(const nlohmann::ordered_json& j, TemplateRef& r) { r = TemplateRef(j.get<std::string>()); }

}  // namespace engine
