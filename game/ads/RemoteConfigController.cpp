// RemoteConfigController: the start-up (services, sign-in, subscription, one fetch) and the
// completion handler that reads the ad settings by the completion's origin.
// Depends on engine/services and VornLog. Main thread only.
#include "game/ads/RemoteConfigController.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "core/foundation/VornLog.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace game {

void RemoteConfigController::Awake() { RunStartup().BindTo(*this).Forget(); }

void RemoteConfigController::OnDestroy() {
  if (_listening)
    engine::Services::RemoteConfig().FetchCompleted.Remove(*this, &RemoteConfigController::ApplyRemoteSettings);
  _listening = false;
}

engine::Task<> RemoteConfigController::InitializeRemoteConfigAsync() {
  co_await engine::Services::GameServices().InitializeAsync();
  if (!engine::Services::GameServices().IsSignedIn())
    co_await engine::Services::GameServices().SignInAnonymouslyAsync();
}

engine::Task<> RemoteConfigController::RunStartup() {
  if (engine::Services::GameServices().IsInternetReachable()) {
    try {
      co_await InitializeRemoteConfigAsync();
    } catch (const engine::OperationCanceledError&) {
      throw;
    } catch (...) {
      // The service still answers from its cache or defaults, as it does offline: without the
      // subscription the ads would stay off for the whole run.
      vorn::VornLog::LogException(std::current_exception());
    }
  }
  engine::Services::RemoteConfig().FetchCompleted.Add(*this, &RemoteConfigController::ApplyRemoteSettings);
  _listening = true;
  engine::Services::RemoteConfig().FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object()).Forget();
}

void RemoteConfigController::ApplyRemoteSettings(const engine::ConfigResponse& configResponse) {
  switch (configResponse.origin) {
    case engine::ConfigOrigin::Remote:
      engine::Log::Info("<Remote Config> New settings loaded this session; update values accordingly.");
      CopyRemoteToField();
      break;
    case engine::ConfigOrigin::Cached:
      engine::Log::Info(
          "<Remote Config> No settings loaded this session; using cached values from a previous session.");
      CopyRemoteToField();
      break;
    case engine::ConfigOrigin::Default:
      engine::Log::Info("<Remote Config> No settings loaded this session; using default values.");
      _value = Settings(_cooldownAdsShowDefault, _adsShowDefault, _ironSourceAndroidIdDefault);
      break;
  }
  if (!OnLoadRemoteSettingsEvent.Empty()) OnLoadRemoteSettingsEvent.Invoke(_value);
}

void RemoteConfigController::CopyRemoteToField() {
  const engine::IRemoteConfig& config = engine::Services::RemoteConfig();
  _value.CooldownAdsShow = config.GetFloat("CooldownAdsShow", 0);
  _value.AdsShow = config.GetBool("AdsShow", false);
  _value.IronSourceAndroidId = config.GetString("IronSourceAndroidId", "");
}

}  // namespace game
