// RemoteConfigController: the game's own client of the remote configuration service. It starts
// the game services, asks for one fetch, and after every completed fetch (whoever asked for it)
// hands the ad settings — on/off, cooldown, the network's application key — to its listeners.
// Depends on engine/services and core/foundation's log. Main thread only.
#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/services/RemoteConfig.h"

namespace game {

class RemoteConfigController : public engine::Behaviour {
 public:
  // The ad settings in force, copied on every hand-over.
  struct Settings {
    Settings() = default;
    Settings(float cooldownAdsShow, bool adsShow, std::string ironSourceAndroidId)
        : CooldownAdsShow(cooldownAdsShow), AdsShow(adsShow), IronSourceAndroidId(std::move(ironSourceAndroidId)) {}

    float CooldownAdsShow = 0;
    bool AdsShow = false;
    std::string IronSourceAndroidId;
  };

  // Raised after every fetch completion with a copy of the settings then in force.
  engine::Event<Settings> OnLoadRemoteSettingsEvent;

  // Starts the game services and signs in anonymously when nobody is signed in yet.
  engine::Task<> InitializeRemoteConfigAsync();
  // Handler of the service's fetch-completed notification; reads only the origin.
  void ApplyRemoteSettings(const engine::ConfigResponse& configResponse);
  // Reads the three keys of the configuration now in force (the getters' defaults when absent).
  void CopyRemoteToField();

  // The settings in force (all zero until the first completion).
  [[nodiscard]] const Settings& Value() const { return _value; }

  // --- designer data: the values used when a completion knows no configuration ---
  void SetCooldownAdsShowDefault(float seconds) { _cooldownAdsShowDefault = seconds; }
  void SetAdsShowDefault(bool value) { _adsShowDefault = value; }
  void SetIronSourceAndroidIdDefault(std::string key) { _ironSourceAndroidIdDefault = std::move(key); }

 protected:
  // Begins the start-up: services, subscription, one fetch.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task<> RunStartup();

  float _cooldownAdsShowDefault = 40;
  bool _adsShowDefault = false;
  std::string _ironSourceAndroidIdDefault;
  Settings _value;
  bool _listening = false;
};

}  // namespace game
