// ResourceLoader: the overridable interface through which Resources finds and loads assets,
// with AssetType (the type an asset is asked for as) and ResourceRequest (an asynchronous
// load). Every operation has a default implementation — the JSON file loader of Resources.cpp —
// which an override may call and wrap. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class ScriptableObject;
class Shader;

// The type an asset is asked for as: its declared name and a test of whether an asset is one.
class AssetType {
 public:
  // The asset type T: ScriptableObject (every asset) or a type that declares Fields<T>.
  template <class T>
  [[nodiscard]] static AssetType Of() {
    if constexpr (requires { Fields<T>::Name; }) {
      return AssetType(Fields<T>::Name, [](const ScriptableObject& asset) { return IsA<T>(asset); });
    } else {
      return AssetType("ScriptableObject", [](const ScriptableObject& asset) { return IsA<T>(asset); });
    }
  }

  // The type's name, as asset files and log lines write it.
  [[nodiscard]] std::string_view Name() const { return _name; }
  // Whether the asset is of this type (or derives from it).
  [[nodiscard]] bool Matches(const ScriptableObject& asset) const { return _matches(asset); }

 private:
  using Test = bool (*)(const ScriptableObject&);
  AssetType(std::string_view name, Test matches) : _name(name), _matches(matches) {}
  template <class T>
  static bool IsA(const ScriptableObject& asset) {
    if constexpr (std::is_same_v<T, ScriptableObject>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&asset) != nullptr;
    }
  }

  std::string_view _name;
  Test _matches;
};

// An asynchronous load: done no earlier than the frame after it was started.
class ResourceRequest {
 public:
  [[nodiscard]] bool IsDone() const { return _done; }
  // The loaded asset; null until done, and when nothing was found or the load failed.
  [[nodiscard]] const std::shared_ptr<ScriptableObject>& Asset() const { return _asset; }
  // The asset as T; null when it is none or of another type.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(_asset);
  }
  // Why the load failed (a malformed file, an asset of another type); null otherwise.
  [[nodiscard]] std::exception_ptr Error() const { return _error; }
  // Runs when the request completes; at once when it already has.
  void OnCompleted(std::function<void(ResourceRequest&)> callback);

  // Completes the request and runs its callbacks; loaders call it once.
  void Complete(std::shared_ptr<ScriptableObject> asset, std::exception_ptr error = nullptr);

 private:
  bool _done = false;
  std::shared_ptr<ScriptableObject> _asset;
  std::exception_ptr _error;
  std::vector<std::function<void(ResourceRequest&)>> _callbacks;
};

// Install an override with Resources::SetLoader; each default below is what Resources does
// without one. Paths are asset names under <assets>/resources/ without ".json".
class ResourceLoader {
 public:
  virtual ~ResourceLoader() = default;

  // Every asset of the type that the current world has loaded (or been given), by name.
  [[nodiscard]] virtual std::vector<std::shared_ptr<ScriptableObject>> FindObjectsOfTypeAll(const AssetType& type);
  // The shader of that name; null when no backend draws one of that name.
  [[nodiscard]] virtual std::shared_ptr<Shader> FindShaderByName(const std::string& name);
  // Every asset of the type under the folder at `path` ("" for all), sorted by path.
  [[nodiscard]] virtual std::vector<std::shared_ptr<ScriptableObject>> LoadAll(const std::string& path,
                                                                               const AssetType& type);
  // The asset at the path, loaded on first use; null when there is none. An asset of another
  // type is an InvalidCastError; a malformed file a JsonError naming it.
  [[nodiscard]] virtual std::shared_ptr<ScriptableObject> Load(const std::string& path, const AssetType& type);
  // Starts loading the asset at the path; the request completes on a later frame. A failure
  // is written to the exception log and kept in the request's Error.
  [[nodiscard]] virtual std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path, const AssetType& type);
  // Forgets the loaded asset, so that the next load reads its file again; holders keep theirs.
  virtual void UnloadAsset(const std::shared_ptr<ScriptableObject>& asset);
};

}  // namespace engine
