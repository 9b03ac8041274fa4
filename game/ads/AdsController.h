// AdsController: shows the ad network's interstitial when a level is completed, at most once per
// cooldown; starts the network once per run from the remote ad settings, keeps one interstitial
// loaded and loads the next after every close or failure. Depends on RemoteConfigController,
// GameManager, engine/services. Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/services/AdNetwork.h"
#include "game/ads/RemoteConfigController.h"
#include "game/flow/GameState.h"

namespace game {

class GameManager;

class AdsController : public engine::Behaviour {
 public:
  // The plug-in version text given to the network at its start.
  static constexpr const char* kPluginVersion = "7.2.1-ri";
  // Wait before the network is started.
  static constexpr int kInitializeDelayMs = 100;
  // Wait before a failed load is retried: the first, doubled after each failure up to the last.
  static constexpr int kFirstRetryDelayMs = 1000;
  static constexpr int kMaxRetryDelayMs = 60000;

  // Listener of the settings event: stores them; starts the network when ads are on and it is
  // neither started nor starting, and the settings carry an application key.
  void SetupRemoteSettings(RemoteConfigController::Settings settings);
  // Starts the network after a short wait (fire and forget).
  void InitializeAds();
  // Shows an interstitial when ads are on, the network is started, the cooldown has run out
  // (strictly below 0) and one is ready; the cooldown then begins again.
  void ShowInterstitialAds();
  // Listener of the game state: a completed level asks for an interstitial.
  void GameManagerOnOnExitGameState(GameState state);
  // Listener of the rewarded-video closed event: nothing to do.
  void CheckTimerInterstitialAdsAfterRewardAds() {}

  // The network's events.
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const engine::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const engine::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();

  // Seconds left before the next interstitial may be shown (goes below 0).
  [[nodiscard]] float CurrentTime() const { return _currentTime; }
  // The network was started in this run.
  [[nodiscard]] static bool IsInitialization() { return _isInitialization; }
  // The wait before the next retry of a failed load.
  [[nodiscard]] int RetryDelayMs() const { return _retryDelayMs; }
  // Forgets the run's start and settings (tests).
  static void ResetForTests();

  // --- designer data; set them before the object is activated ---
  void SetRemoteConfigController(RemoteConfigController* controller) { _remoteConfigController = controller; }
  void SetGameManager(GameManager* manager);

 protected:
  // A network started earlier in the run loads an interstitial and the cooldown begins anew.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The cooldown runs down on the plain frame time while ads are on.
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Task<> InitializeAdsAsync();
  engine::Task<> RetryLoadAsync(int delayMs);

  engine::Ref<RemoteConfigController> _remoteConfigController;
  engine::Ref<GameManager> _gameManager;
  inline static bool _isInitialization = false;
  // Set from the moment a start is begun until it ends, so close settings start it once.
  inline static bool _isStarting = false;
  inline static bool _adsShow = false;
  inline static std::string _ironSourceAndroidId;
  inline static float _cooldownAdsShow = 0;
  inline static bool _warnedMissingKey = false;
  float _currentTime = 0;
  int _retryDelayMs = kFirstRetryDelayMs;
  bool _retryPending = false;
};

}  // namespace game
