// SoundManager: the framework's audio layer — one persistent object "SoundManager", made
// before the first scene loads, that loads every sound asset and the sound settings from the
// resources, gives each asset its own audio source under itself, and raises Tick once per
// frame for the assets' effects. Depends on SoundAsset, SoundManagerSettings and engine/core.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/sound/SoundAsset.h"
#include "core/sound/SoundAssetType.h"
#include "core/sound/SoundManagerSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace vorn {

class SoundManager : public engine::Behaviour {
 public:
  // The manager made by Initialize; null before, or once it is destroyed.
  [[nodiscard]] static SoundManager* Instance() { return _instance.Get(); }

  // Raised once per frame while it has listeners; sound effects listen to it.
  engine::Event<> Tick;

  // Start-up hook (before the first scene loads): creates the persistent manager once.
  static void Initialize();
  // Registers every SoundAsset of the resources (in the order the engine lists them), then
  // picks the first SoundManagerSettings (an error line when there is none, a warning when
  // there are several).
  void LoadAllAssets();
  // Initialises the asset with this manager and lists it under its kind; the manager keeps it.
  void AddAssets(std::shared_ptr<SoundAsset> asset);
  // The assets listed under a kind that are still alive, in order of registration (solo
  // copies included while their holders keep them).
  [[nodiscard]] std::vector<std::shared_ptr<SoundAsset>> Assets(SoundAssetType type) const;
  // The sound settings in use; null when none was found.
  [[nodiscard]] const std::shared_ptr<SoundManagerSettings>& Settings() const { return _settings; }

  // Creation step: a new asset list, then LoadAllAssets.
  void Awake() override;
  // Raises Tick.
  void Update() override;

 private:
  friend class SoundAsset;
  // One listed asset: the manager owns registered assets; solo copies belong to their holder.
  struct Entry {
    std::shared_ptr<SoundAsset> owned;
    std::weak_ptr<SoundAsset> solo;
  };
  // Initialises a solo copy and lists it without keeping it alive.
  void AddSoloAsset(const std::shared_ptr<SoundAsset>& copy);
  void List(SoundAssetType type, Entry entry);

  inline static engine::Ref<SoundManager> _instance;
  std::map<SoundAssetType, std::vector<Entry>> _assets;
  std::shared_ptr<SoundManagerSettings> _settings;
};

}  // namespace vorn
