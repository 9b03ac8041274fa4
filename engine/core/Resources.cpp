// Asset type registry, the world's asset cache, the default resource loader (JSON files under
// <assets>/resources/) and the choice of the installed loader. Main thread only.
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/ResourceCache.h"
#include "engine/core/Shader.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A function-local static is built on first call, so types can be registered during static
// initialisation, whatever order the translation units run in.
std::map<std::string, std::function<std::shared_ptr<ScriptableObject>()>>& Types() {
  static std::map<std::string, std::function<std::shared_ptr<ScriptableObject>()>> types;
  return types;
}

// Worked out on each call because the folder belongs to whichever world is current.
fs::path Root() { return fs::path(World::Current().Options().assetsDir) / "resources"; }

// Builds a fresh asset on every call and leaves caching to LoadFromFiles. The order is fixed:
// parse, pick the factory by type, name the asset, read its fields, then OnLoaded.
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
  // The object test comes first: indexing an array or a number with "type" would throw the
  // library's own error instead of this message.
  if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
    throw JsonError(
        fmt::format("asset '{}' ({}) needs a string member \"type\" naming its asset type", name, path.string()));
  const std::string type = json["type"].get<std::string>();
  auto it = Types().find(type);
  if (it == Types().end())
    throw JsonError(
        fmt::format("asset '{}' has the unknown type '{}'; register it with Resources::RegisterType", name, type));
  // "type" is no declared field, and ReadFields rejects unknown ones.
  json.erase("type");
  auto asset = it->second();
  // Only the last segment becomes the object's name: "enemies/boss" is named "boss", while the
  // cache keeps the full path as key.
  asset->SetName(fs::path(name).filename().string());
  try {
    asset->ReadFields(json);
  } catch (const JsonError& e) {
    // The field error knows nothing of the file, so it is thrown again with the asset and path in
    // front.
    throw JsonError(fmt::format("asset '{}' ({}): {}", name, path.string(), e.what()));
  }
  asset->OnLoaded();
  return asset;
}

}  // namespace

// Declared between the two unnamed namespaces to keep external linkage; inside one it would name a
// different, file-local function.
ResourceCache& WorldResources(World& world);

namespace {

ResourceCache& Cache() { return WorldResources(World::Current()); }

// The default load: the cached asset, else its file read once; null when there is none.
std::shared_ptr<ScriptableObject> LoadFromFiles(const std::string& name, const AssetType& type) {
  auto& cache = Cache().assets;
  std::shared_ptr<ScriptableObject> asset;
  if (auto it = cache.find(name); it != cache.end()) {
    asset = it->second;
  } else {
    const fs::path path = Root() / (name + ".json");
    std::error_code ec;
    // The error_code overload makes a missing or inaccessible path a null result instead of a
    // filesystem exception.
    if (!fs::is_regular_file(path, ec)) return nullptr;
    asset = ReadFile(name, path);
    // Stored only once ReadFile has succeeded, so a malformed file is read again on the next load.
    // It is stored before the type check, so asking for the wrong type still leaves the asset
    // cached for a right one.
    cache[name] = asset;
  }
  if (asset && !type.Matches(*asset))
    throw InvalidCastError(fmt::format("asset '{}' is a {}, not the {} it was loaded as", name,
                                       std::string(asset->TypeName()), std::string(type.Name())));
  return asset;
}

// Parameters are taken by value because the coroutine outlives the LoadAsync call whose references
// it was started from.
Task<> CompleteNextFrame(std::shared_ptr<ResourceRequest> request, std::string name, AssetType type) {
  co_await DelayFrame(1);
  std::shared_ptr<ScriptableObject> asset;
  std::exception_ptr error;
  try {
    asset = LoadFromFiles(name, type);
  } catch (...) {
    error = std::current_exception();
    Log::Exception(error);
  }
  // Reached after success and failure alike, so the request always gets done. Being outside the
  // try, an exception from a callback is not recorded as a load error.
  request->Complete(std::move(asset), error);
}

// One instance can serve every world, since the loader has no data members and its methods look up
// the current world's cache.
const std::shared_ptr<ResourceLoader>& DefaultLoader() {
  static const std::shared_ptr<ResourceLoader> loader = std::make_shared<ResourceLoader>();
  return loader;
}

}  // namespace

// ---- requests ----

void ResourceRequest::OnCompleted(std::function<void(ResourceRequest&)> callback) {
  // Calling an empty std::function would throw, so it is dropped here.
  if (!callback) return;
  if (_done)
    callback(*this);
  else
    _callbacks.push_back(std::move(callback));
}

void ResourceRequest::Complete(std::shared_ptr<ScriptableObject> asset, std::exception_ptr error) {
  // The first result stands; a second call neither replaces it nor runs callbacks again.
  if (_done) return;
  _done = true;
  _asset = std::move(asset);
  _error = error;
  // Moved to a local so that the callbacks, and whatever they capture, are released on return.
  // _done is already set, so a callback that calls OnCompleted runs the new one at once and never
  // grows the list being walked.
  auto callbacks = std::move(_callbacks);
  _callbacks.clear();
  for (auto& callback : callbacks) callback(*this);
}

// ---- the default loader ----

std::vector<std::shared_ptr<ScriptableObject>> ResourceLoader::FindObjectsOfTypeAll(const AssetType& type) {
  std::vector<std::shared_ptr<ScriptableObject>> out;
  for (const auto& [name, asset] : Cache().assets)
    if (asset && type.Matches(*asset)) out.push_back(asset);
  return out;
}

std::shared_ptr<Shader> ResourceLoader::FindShaderByName(const std::string& name) {
  const auto& builtIn = Shader::BuiltInNames();
  // Tested before the map is touched, because shaders[name] would insert a null entry for an
  // unknown name.
  if (std::find(builtIn.begin(), builtIn.end(), name) == builtIn.end()) return nullptr;
  auto& shaders = Cache().shaders;
  auto& shader = shaders[name];
  if (!shader) shader = std::make_shared<Shader>(name);
  return shader;
}

std::vector<std::shared_ptr<ScriptableObject>> ResourceLoader::LoadAll(const std::string& path, const AssetType& type) {
  std::vector<std::shared_ptr<ScriptableObject>> out;
  for (const auto& name : Resources::AssetNames(path)) {
    // Loaded as the base type so that assets of other types are filtered out below; passing the
    // wanted type would throw InvalidCastError at the first mismatch. A malformed file still ends
    // the whole call.
    auto asset = LoadFromFiles(name, AssetType::Of<ScriptableObject>());
    if (asset && type.Matches(*asset)) out.push_back(std::move(asset));
  }
  return out;
}

std::shared_ptr<ScriptableObject> ResourceLoader::Load(const std::string& path, const AssetType& type) {
  return LoadFromFiles(path, type);
}

std::shared_ptr<ResourceRequest> ResourceLoader::LoadAsync(const std::string& path, const AssetType& type) {
  auto request = std::make_shared<ResourceRequest>();
  // Reads the files itself rather than through this loader, which may be gone by then.
  CompleteNextFrame(request, path, type).Forget();
  return request;
}

void ResourceLoader::UnloadAsset(const std::shared_ptr<ScriptableObject>& asset) {
  if (!asset) return;
  // Compares instances, not names, so an asset added under two names loses both entries.
  std::erase_if(Cache().assets, [&](const auto& entry) { return entry.second == asset; });
}

// ---- facade ----

void Resources::RegisterType(std::string typeName, std::function<std::shared_ptr<ScriptableObject>()> factory) {
  Types()[std::move(typeName)] = std::move(factory);
}

std::shared_ptr<ResourceLoader> Resources::Loader() {
  const auto& installed = Cache().loader;
  // Returned by value: the caller's copy keeps the loader alive even if SetLoader replaces it
  // during the call.
  return installed ? installed : DefaultLoader();
}

void Resources::SetLoader(std::shared_ptr<ResourceLoader> loader) { Cache().loader = std::move(loader); }

std::shared_ptr<ScriptableObject> Resources::LoadAny(const std::string& name) {
  return Loader()->Load(name, AssetType::Of<ScriptableObject>());
}

std::shared_ptr<Shader> Resources::FindShaderByName(const std::string& name) {
  return Loader()->FindShaderByName(name);
}

void Resources::UnloadAsset(const std::shared_ptr<ScriptableObject>& asset) { Loader()->UnloadAsset(asset); }

// Joins the files on disk with the names in the cache, each once, without loading anything. The
// slash in the prefix test lets folder "ui" match "ui/menu" but not "uix/menu".
std::vector<std::string> Resources::AssetNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Both resolved once (a folder may step out with ".."), so that the entries found under the
  // base are named by a lexical difference rather than by resolving each file's path again.
  std::error_code rootError;
  const fs::path root = fs::weakly_canonical(Root(), rootError);
  const fs::path base = fs::weakly_canonical(folder.empty() ? Root() : Root() / folder, ec);
  if (!rootError && !ec && fs::is_directory(base, ec)) {
    for (const auto& entry : fs::recursive_directory_iterator(base, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // With root "/a/resources", the file "/a/resources/ui/menu.json" becomes "ui/menu", the key
      // Load uses; generic_string keeps forward slashes on every platform.
      fs::path rel = entry.path().lexically_relative(root);
      rel.replace_extension();
      names.push_back(rel.generic_string());
    }
  }
  // Assets added in code belong to the folder of their name.
  for (const auto& [name, asset] : Cache().assets)
    if ((folder.empty() || name.rfind(folder + "/", 0) == 0) &&
        std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  // Directory iteration has no set order and cached names were appended after it, so the sort is
  // what makes the result stable.
  std::sort(names.begin(), names.end());
  return names;
}

void Resources::Add(const std::string& name, std::shared_ptr<ScriptableObject> asset) {
  // A name the asset already has is kept. A null asset is stored too, and then hides a file of
  // that name from the default loader.
  if (asset && asset->Name().empty()) asset->SetName(fs::path(name).filename().string());
  Cache().assets[name] = std::move(asset);
}

// Drops only the cache's references: holders keep their assets, and the shaders and installed
// loader stay.
void Resources::UnloadAll() { Cache().assets.clear(); }

// The default loader checks the type itself, so Load<T> gets here when an override returns an
// asset that is not a T.
void Resources::ThrowCast(const std::string& name, const ScriptableObject& asset) {
  throw InvalidCastError(
      fmt::format("asset '{}' is a {}, not the type it was loaded as", name, std::string(asset.TypeName())));
}

// A reference is written as its bare name; reading anything but a JSON string throws. ordered_json
// is a separate type and needs its own pair.
void to_json(nlohmann::json& j, const TemplateRef& r) { j = r.Name(); }
void from_json(const nlohmann::json& j, TemplateRef& r) { r = TemplateRef(j.get<std::string>()); }
void to_json(nlohmann::ordered_json& j, const TemplateRef& r) { j = r.Name(); }
void from_json(const nlohmann::ordered_json& j, TemplateRef& r) { r = TemplateRef(j.get<std::string>()); }

}  // namespace engine
