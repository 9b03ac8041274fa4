// AdsController: the network's start, the cooldown, the show after a completed level and the
// reloads after every close or failure (a failed load waits longer each time).
// Depends on engine/services, GameManager and VornLog. Main thread only.
#include "game/ads/AdsController.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "core/foundation/VornLog.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "game/flow/GameManager.h"

namespace game {

// Turns remote settings into a started ad network, then keeps an interstitial loading and shows it
// when a level completes and the cooldown has run out. Settings start the network once, after a
// delay; the start requests the first load and sets the countdown, which Update lowers. Close and
// failure events feed the next load, so the cycle continues without help from the game flow. The
// game manager has to be set before OnEnable, which subscribes only to the manager it finds then.
void AdsController::ResetForTests() {
  _isInitialization = false;
  _isStarting = false;
  _adsShow = false;
  _ironSourceAndroidId.clear();
  _cooldownAdsShow = 0;
  _warnedMissingKey = false;
}

void AdsController::SetGameManager(GameManager* manager) { _gameManager = manager; }

void AdsController::SetupRemoteSettings(RemoteConfigController::Settings settings) {
  _ironSourceAndroidId = settings.IronSourceAndroidId;
  _cooldownAdsShow = settings.CooldownAdsShow;
  _adsShow = settings.AdsShow;
  // The values above are stored before this exit, so later settings still change the switch and
  // the cooldown of a running network. A new cooldown takes effect when the countdown is next
  // restarted.
  if (_isInitialization || _isStarting || !_adsShow) return;
  if (_ironSourceAndroidId.empty()) {
    // A network started without a key serves nothing for the rest of the run; the next
    // settings that carry one start it.
    if (!_warnedMissingKey) {
      engine::Log::Warning(
          "<Ads> Ads are on but the settings carry no application key (\"IronSourceAndroidId\"); the ad network "
          "is not started");
      _warnedMissingKey = true;
    }
    return;
  }
  InitializeAds();
}

void AdsController::InitializeAds() { InitializeAdsAsync().BindTo(*this).Forget(); }

engine::Task<> AdsController::InitializeAdsAsync() {
  _isStarting = true;
  try {
    co_await engine::Delay(kInitializeDelayMs);
    engine::IAdNetwork& ads = engine::Services::Ads();
    // The key is read after the delay, so settings that arrive during the wait supply the one
    // used.
    ads.Init(_ironSourceAndroidId);
    ads.SetPluginVersion(kPluginVersion);
    ads.LoadInterstitial();
    _currentTime = _cooldownAdsShow;
    // Set last: if a call above throws, this stays false and later settings can try the start
    // again.
    _isInitialization = true;
  } catch (const engine::OperationCanceledError&) {
    // Cancellation has to clear the flag too, or SetupRemoteSettings would keep returning early.
    // It is rethrown rather than logged as a failure.
    _isStarting = false;
    throw;
  } catch (...) {
    vorn::VornLog::LogException(std::current_exception());
  }
  _isStarting = false;
}

// Does something only when the network is already running: it asks for a fresh load and restarts
// the full cooldown. Exceptions end in the log instead of leaving Awake.
void AdsController::Awake() {
  if (!_isInitialization || !_adsShow) return;
  try {
    engine::Services::Ads().LoadInterstitial();
    _currentTime = _cooldownAdsShow;
  } catch (...) {
    vorn::VornLog::LogException(std::current_exception());
  }
}

void AdsController::OnEnable() {
  if (GameManager* manager = _gameManager.Get())
    manager->OnUpdateGameState.AddListener(*this, &AdsController::GameManagerOnOnExitGameState);
  if (RemoteConfigController* controller = _remoteConfigController.Get())
    controller->OnLoadRemoteSettingsEvent.Add(*this, &AdsController::SetupRemoteSettings);
  engine::IAdNetwork& ads = engine::Services::Ads();
  ads.InterstitialReady.Add(*this, &AdsController::InterstitialAdReadyEvent);
  ads.LoadFailed.Add(*this, &AdsController::InterstitialAdLoadFailedEvent);
  ads.ShowSucceeded.Add(*this, &AdsController::InterstitialAdShowSucceededEvent);
  ads.ShowFailed.Add(*this, &AdsController::InterstitialAdShowFailedEvent);
  ads.Clicked.Add(*this, &AdsController::InterstitialAdClickedEvent);
  ads.Opened.Add(*this, &AdsController::InterstitialAdOpenedEvent);
  ads.Closed.Add(*this, &AdsController::InterstitialAdClosedEvent);
  ads.RewardedVideoClosed.Add(*this, &AdsController::CheckTimerInterstitialAdsAfterRewardAds);
}

// Mirrors OnEnable entry by entry; a handler added there needs its removal here. The manager and
// the remote controller have to be the ones subscribed to, since removal goes through the current
// references.
void AdsController::OnDisable() {
  if (GameManager* manager = _gameManager.Get())
    manager->OnUpdateGameState.RemoveListener(*this, &AdsController::GameManagerOnOnExitGameState);
  if (RemoteConfigController* controller = _remoteConfigController.Get())
    controller->OnLoadRemoteSettingsEvent.Remove(*this, &AdsController::SetupRemoteSettings);
  engine::IAdNetwork& ads = engine::Services::Ads();
  ads.InterstitialReady.Remove(*this, &AdsController::InterstitialAdReadyEvent);
  ads.LoadFailed.Remove(*this, &AdsController::InterstitialAdLoadFailedEvent);
  ads.ShowSucceeded.Remove(*this, &AdsController::InterstitialAdShowSucceededEvent);
  ads.ShowFailed.Remove(*this, &AdsController::InterstitialAdShowFailedEvent);
  ads.Clicked.Remove(*this, &AdsController::InterstitialAdClickedEvent);
  ads.Opened.Remove(*this, &AdsController::InterstitialAdOpenedEvent);
  ads.Closed.Remove(*this, &AdsController::InterstitialAdClosedEvent);
  ads.RewardedVideoClosed.Remove(*this, &AdsController::CheckTimerInterstitialAdsAfterRewardAds);
}

void AdsController::Update() {
  // The countdown stands still while ads are off and runs on below zero, which is how
  // ShowInterstitialAds recognizes an elapsed cooldown.
  if (_adsShow) _currentTime -= engine::Time::DeltaTime();
}

void AdsController::OnApplicationPause(bool paused) { engine::Services::Ads().OnApplicationPause(paused); }

void AdsController::GameManagerOnOnExitGameState(GameState state) {
  if (state == GameState::LevelComplete) ShowInterstitialAds();
}

void AdsController::ShowInterstitialAds() {
  const float now = engine::Time::CurrentTime();
  // Exactly zero still counts as waiting. With a 30 s cooldown and 0.5 s frames, frame 60 reaches
  // 0 and is refused; frame 61 reaches -0.5 and passes.
  if (!(_currentTime < 0)) {
    if (_adsShow)
      engine::Log::Info(
          fmt::format("<Ads> Level complete at {:.1f} s; no interstitial for another {:.1f} s", now, _currentTime));
    return;
  }
  // Settings that switched ads off, or a network never started, show nothing.
  if (!_adsShow || !_isInitialization) return;
  engine::IAdNetwork& ads = engine::Services::Ads();
  // Leaving here keeps the elapsed countdown, so the next completed level can try again without a
  // new wait.
  if (!ads.IsInterstitialReady()) {
    engine::Log::Info(fmt::format("<Ads> Level complete at {:.1f} s; no interstitial is ready", now));
    return;
  }
  // Restarted before the show is requested, so a show that fails also costs a full cooldown.
  _currentTime = _cooldownAdsShow;
  engine::Log::Info(fmt::format("<Ads> Level complete at {:.1f} s; showing an interstitial, the next after {:g} s", now,
                                _cooldownAdsShow));
  ads.ShowInterstitial();
}

void AdsController::InterstitialAdReadyEvent() {
  // A successful load ends the run of failures, so the next failure starts again from the shortest
  // wait.
  _retryDelayMs = kFirstRetryDelayMs;
  engine::Log::Info("<Ads> Interstitial ready");
}

void AdsController::InterstitialAdLoadFailedEvent(const engine::AdError& error) {
  // Retried after a growing wait: a network that keeps failing is not asked again every frame.
  engine::Log::Info(fmt::format("<Ads> Interstitial load failed ({}: {}); retrying in {} ms", error.code,
                                error.description, _retryDelayMs));
  // One retry waits at a time; failures reported meanwhile neither add a second timer nor lengthen
  // the delay.
  if (_retryPending) return;
  _retryPending = true;
  RetryLoadAsync(_retryDelayMs).BindTo(*this).Forget();
  // Doubled after the current delay was handed over: a first delay of d gives waits of d, 2d, 4d,
  // until the maximum caps them.
  _retryDelayMs = std::min(_retryDelayMs * 2, kMaxRetryDelayMs);
}

engine::Task<> AdsController::RetryLoadAsync(int delayMs) {
  co_await engine::Delay(delayMs);
  // Cleared before the load, so a failure reported from within that call can already schedule the
  // next retry.
  _retryPending = false;
  engine::Services::Ads().LoadInterstitial();
}

void AdsController::InterstitialAdShowSucceededEvent() { engine::Log::Info("<Ads> Interstitial show succeeded"); }

void AdsController::InterstitialAdShowFailedEvent(const engine::AdError& error) {
  engine::Log::Info(fmt::format("<Ads> Interstitial show failed ({}: {})", error.code, error.description));
  // Reloads at once, without the growing wait; if this load fails in turn, the load-failed handler
  // takes over the pacing.
  engine::Services::Ads().LoadInterstitial();
}

void AdsController::InterstitialAdClickedEvent() { engine::Log::Info("<Ads> Interstitial clicked"); }

void AdsController::InterstitialAdOpenedEvent() { engine::Log::Info("<Ads> Interstitial opened"); }

void AdsController::InterstitialAdClosedEvent() {
  engine::Log::Info("<Ads> Interstitial closed; loading the next one");
  // Loading now gives the next interstitial the cooldown to arrive; the countdown itself is left
  // alone, having restarted at the show.
  engine::Services::Ads().LoadInterstitial();
}

}  // namespace game
