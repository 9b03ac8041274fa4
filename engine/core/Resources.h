// Resources: designer data assets loaded by name from JSON files under
// <assets>/resources/ (the name is the path without ".json"), one shared instance per name
// for the world's whole run. Each asset type declares its fields once (engine::Fields<T>,
// see Json.h) with defaults from the member initialisers; unknown fields are an error,
// missing ones keep their defaults. Every find and load goes through the world's
// ResourceLoader (ResourceLoader.h), which a diagnostic override may wrap. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ClonePtr.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/ResourceLoader.h"
#include "engine/core/Templates.h"

namespace engine {

// An asset read as a type it is not.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of every data asset.
class ScriptableObject : public Object {
 public:
  // The declared type name, as written in the asset file's "type" member.
  [[nodiscard]] virtual std::string_view TypeName() const = 0;
  // A deep copy with a new identity; owned polymorphic members are cloned too.
  [[nodiscard]] virtual std::shared_ptr<ScriptableObject> CloneAsset() const = 0;
  // Reads the declared fields from an asset file's object ("type" removed).
  virtual void ReadFields(const nlohmann::json& json) = 0;
  // Called once after the fields were read (or after a clone).
  virtual void OnLoaded() {}
};

// CRTP base for asset types: T declares engine::Fields<T> (with a Name). Base is the asset family
// T belongs to (a ScriptableObject, default-constructible), so families with a base of their own
// share this plumbing.
template <class T, class Base = ScriptableObject>
class Asset : public Base {
 public:
  [[nodiscard]] std::string_view TypeName() const override { return Fields<T>::Name; }
  [[nodiscard]] std::shared_ptr<ScriptableObject> CloneAsset() const override {
    // T's copy constructor copies every member; owned polymorphic members use ClonePtr.
    auto copy = std::make_shared<T>(static_cast<const T&>(*this));
    copy->SetName(this->Name() + "(Clone)");
    copy->OnLoaded();
    return copy;
  }
  void ReadFields(const nlohmann::json& json) override { FromJsonInto(json, static_cast<T&>(*this)); }
};

class Resources {
 public:
  // Declares an asset type so files naming it can be loaded.
  static void RegisterType(std::string typeName, std::function<std::shared_ptr<ScriptableObject>()> factory);
  template <class T>
  static void RegisterType() {
    RegisterType(std::string(Fields<T>::Name), [] { return std::make_shared<T>(); });
  }

  // The asset with this name, loaded on first use; null when no such file exists. An asset of
  // another type is an InvalidCastError; a malformed file is a JsonError naming it.
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> Load(const std::string& name) {
    auto asset = Loader()->Load(name, AssetType::Of<T>());
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) ThrowCast(name, *asset);
    return typed;
  }
  // Every asset of type T under the folder ("" for all), sorted by path.
  template <class T>
  [[nodiscard]] static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder = "") {
    std::vector<std::shared_ptr<T>> out;
    for (auto& asset : Loader()->LoadAll(folder, AssetType::Of<T>()))
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(typed));
    return out;
  }
  // Starts loading the asset of type T with this name; read it with the request's Get<T>()
  // once it is done (on a later frame).
  template <class T>
  [[nodiscard]] static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& name) {
    return Loader()->LoadAsync(name, AssetType::Of<T>());
  }
  // Every loaded asset of type T, by name.
  template <class T>
  [[nodiscard]] static std::vector<std::shared_ptr<T>> FindObjectsOfTypeAll() {
    std::vector<std::shared_ptr<T>> out;
    for (auto& asset : Loader()->FindObjectsOfTypeAll(AssetType::Of<T>()))
      if (auto typed = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(typed));
    return out;
  }
  // The shader of that name; null when no backend draws one.
  [[nodiscard]] static std::shared_ptr<Shader> FindShaderByName(const std::string& name);
  // Forgets a loaded asset so that the next load reads its file again.
  static void UnloadAsset(const std::shared_ptr<ScriptableObject>& asset);
  // A deep copy of an asset (the common "instantiate an asset" operation).
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> Instantiate(const T& asset) {
    return std::static_pointer_cast<T>(asset.CloneAsset());
  }
  // Adds an asset made in code under a name (content and tests); replaces a loaded one.
  static void Add(const std::string& name, std::shared_ptr<ScriptableObject> asset);

  [[nodiscard]] static std::shared_ptr<ScriptableObject> LoadAny(const std::string& name);
  // Names of every asset file under the folder, sorted.
  [[nodiscard]] static std::vector<std::string> AssetNames(const std::string& folder = "");
  // Forgets every loaded asset of the current world.
  static void UnloadAll();

  // Installs the current world's resource loader; null puts the default back. The loader is
  // kept alive while one of its calls runs, so a call may replace it.
  static void SetLoader(std::shared_ptr<ResourceLoader> loader);
  // The current world's loader: the installed one, else the default.
  [[nodiscard]] static std::shared_ptr<ResourceLoader> Loader();

 private:
  [[noreturn]] static void ThrowCast(const std::string& name, const ScriptableObject& asset);
};

// A field that names another asset; resolved on use.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string name) : _name(std::move(name)) {}
  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] bool IsSet() const { return !_name.empty(); }
  // The asset, or null when unset or missing.
  [[nodiscard]] std::shared_ptr<T> Get() const { return _name.empty() ? nullptr : Resources::Load<T>(_name); }
  bool operator==(const AssetRef&) const = default;

 private:
  std::string _name;
};

template <class T>
void to_json(nlohmann::json& j, const AssetRef<T>& r) {
  j = r.Name();
}
template <class T>
void from_json(const nlohmann::json& j, AssetRef<T>& r) {
  r = AssetRef<T>(j.get<std::string>());
}
template <class T>
void to_json(nlohmann::ordered_json& j, const AssetRef<T>& r) {
  j = r.Name();
}
template <class T>
void from_json(const nlohmann::ordered_json& j, AssetRef<T>& r) {
  r = AssetRef<T>(j.get<std::string>());
}
void to_json(nlohmann::json& j, const TemplateRef& r);
void from_json(const nlohmann::json& j, TemplateRef& r);
void to_json(nlohmann::ordered_json& j, const TemplateRef& r);
void from_json(const nlohmann::ordered_json& j, TemplateRef& r);

}  // namespace engine
