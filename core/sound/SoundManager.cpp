// SoundManager: creation, asset loading and the per-frame Tick. Depends on engine/core
// GameObject, Resources, World and Log. Main thread only.
#include "core/sound/SoundManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace vorn {

// Creates the manager object, fills it from the resources and drives the effects. Awake clears the
// lists and loads the assets; each one is initialised with this manager, which makes its source
// and subscribes its effects, and is then listed by kind. Update later raises Tick for those
// effects. Registered assets are held by shared pointers and solo copies by weak ones, so the
// lists do not prolong a copy's life. A repeated call while the manager lives changes nothing.
void SoundManager::Initialize() {
  if (_instance) return;
  engine::GameObject& go = engine::GameObject::Create("SoundManager");
  SoundManager& manager = go.AddComponent<SoundManager>();
  _instance = engine::Ref<SoundManager>(&manager);
  engine::DontDestroyOnLoad(go);
  engine::Log::Info("Sound Manager успешно инициализировался!");
}

void SoundManager::Awake() {
  _assets.clear();
  LoadAllAssets();
}

void SoundManager::LoadAllAssets() {
  for (auto& asset : engine::Resources::LoadAll<SoundAsset>("")) AddAssets(asset);
  auto settings = engine::Resources::LoadAll<SoundManagerSettings>("");
  // The assets are registered by now, so without settings they still have their sources and only
  // Settings() stays unset.
  if (settings.empty()) {
    engine::Log::Error("Sound Manager: Для корректной работы необходимо загрузить настройки!");
    return;
  }
  if (settings.size() > 1)
    engine::Log::Warning(
        fmt::format("Sound Manager: В проекте несколько настроек звуков! Используются настройки: {} ({})",
                    settings.front()->Name(), settings.front()->TypeName()));
  _settings = settings.front();
}

void SoundManager::AddAssets(std::shared_ptr<SoundAsset> asset) {
  asset->Initialize(*this);
  // Read before the pointer is moved into the entry below, after which asset is null.
  const SoundAssetType type = asset->Settings().AssetType();
  List(type, Entry{.owned = std::move(asset), .solo = {}});
}

void SoundManager::AddSoloAsset(const std::shared_ptr<SoundAsset>& copy) {
  // Needed before the copy is used: it carries no source of its own until this call.
  copy->Initialize(*this);
  List(copy->Settings().AssetType(), Entry{.owned = nullptr, .solo = copy});
}

void SoundManager::List(SoundAssetType type, Entry entry) {
  // Creates an empty list for the first asset of a kind.
  auto& list = _assets[type];
  // Released solo copies are dropped here, so rebuilding turrets does not grow the list.
  std::erase_if(list, [](const Entry& e) { return !e.owned && e.solo.expired(); });
  list.push_back(std::move(entry));
}

std::vector<std::shared_ptr<SoundAsset>> SoundManager::Assets(SoundAssetType type) const {
  std::vector<std::shared_ptr<SoundAsset>> out;
  auto it = _assets.find(type);
  if (it == _assets.end()) return out;
  for (const Entry& e : it->second) {
    // An entry that owns its asset is taken as is; a solo one must be locked first. With entries
    // owned A, released copy B and live copy C, the result is A, C, and its shared pointers keep
    // both alive while the caller holds it.
    if (e.owned)
      out.push_back(e.owned);
    else if (auto solo = e.solo.lock())
      out.push_back(std::move(solo));
  }
  return out;
}

void SoundManager::Update() {
  if (!Tick.Empty()) Tick.Invoke();
}

}  // namespace vorn
