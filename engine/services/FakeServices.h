// Fakes of every service for tests: each records the calls it receives in public fields and
// answers from scripted values set by the test. Install them with Services::Set…; hold a
// reference before moving the unique_ptr in. Main thread only.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/Crypto.h"
#include "engine/services/GameServices.h"
#include "engine/services/Haptics.h"
#include "engine/services/RemoteConfig.h"

namespace engine {

class FakeApplication : public IApplication {
 public:
  [[nodiscard]] std::string Version() const override { return version; }
  [[nodiscard]] std::string Identifier() const override { return identifier; }
  [[nodiscard]] RuntimePlatform Platform() const override { return platform; }
  [[nodiscard]] bool IsDebugBuild() const override { return debugBuild; }
  [[nodiscard]] int TargetFrameRate() const override { return targetFrameRate; }
  void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
  // Counts the request; does not touch the world.
  void Quit() override { ++quitCalls; }
  // Records every address and answers openUrlResult.
  bool OpenURL(std::string_view url) override {
    openedUrls.emplace_back(url);
    return openUrlResult;
  }

  std::string version = "1.0.0";
  std::string identifier = "org.railwarden.game";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool debugBuild = false;
  int targetFrameRate = -1;
  bool openUrlResult = true;
  int quitCalls = 0;
  std::vector<std::string> openedUrls;
};

class FakeHaptics : public IHaptics {
 public:
  // Records every call, also while inactive.
  void PlayPreset(HapticPatterns pattern) override { played.push_back(pattern); }
  void SetHapticsActive(bool value) override {
    active = value;
    activeCalls.push_back(value);
  }
  [[nodiscard]] bool HapticsActive() const override { return active; }

  bool active = true;
  std::vector<HapticPatterns> played;
  std::vector<bool> activeCalls;
};

class FakeAnalytics : public IAnalytics {
 public:
  // Each call is recorded as its name with its argument: "LevelStarted(3)", "LevelCompleted()".
  void MainMenuLoaded() override { calls.emplace_back("MainMenuLoaded()"); }
  void GameplayStarted() override { calls.emplace_back("GameplayStarted()"); }
  void LevelStarted(int level) override { calls.push_back("LevelStarted(" + std::to_string(level) + ")"); }
  void LevelCompleted() override { calls.emplace_back("LevelCompleted()"); }
  void TutorialStepStarted(int step) override { calls.push_back("TutorialStepStarted(" + std::to_string(step) + ")"); }
  void TutorialStepCompleted() override { calls.emplace_back("TutorialStepCompleted()"); }

  std::vector<std::string> calls;
};

class FakeGameServices : public IGameServices {
 public:
  FakeGameServices() = default;
  ~FakeGameServices() override { *_alive = false; }
  FakeGameServices(const FakeGameServices&) = delete;
  FakeGameServices& operator=(const FakeGameServices&) = delete;

  [[nodiscard]] ServicesInitializationState State() const override { return state; }
  // Waits initializeFrames frames (0: completes at once), then fails with std::runtime_error
  // when the call's number (from 1) is in initializeFailures, else becomes Initialized.
  Task<void> InitializeAsync() override;
  [[nodiscard]] bool IsSignedIn() const override { return signedIn; }
  // The same with signInFrames and signInFailures.
  Task<void> SignInAnonymouslyAsync() override;
  [[nodiscard]] bool IsInternetReachable() const override { return internetReachable; }

  ServicesInitializationState state = ServicesInitializationState::Uninitialized;
  bool signedIn = false;
  bool internetReachable = true;
  int initializeFrames = 1;
  int signInFrames = 1;
  std::set<int> initializeFailures;
  std::set<int> signInFailures;
  int initializeCalls = 0;
  int signInCalls = 0;

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class FakeRemoteConfig : public IRemoteConfig {
 public:
  // One scripted completion: the configuration it installs and the response it reports.
  struct Scripted {
    nlohmann::json config = nlohmann::json::object();
    ConfigResponse response{ConfigOrigin::Remote, ConfigRequestStatus::Success, {}};
    int frames = 1;  // frames before the completion (0: during the call)
  };

  FakeRemoteConfig() = default;
  ~FakeRemoteConfig() override { *_alive = false; }
  FakeRemoteConfig(const FakeRemoteConfig&) = delete;
  FakeRemoteConfig& operator=(const FakeRemoteConfig&) = delete;

  // Records the attributes, then completes with the next scripted entry; with none left it
  // keeps the configuration and reports Default/Failed after one frame.
  Task<void> FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes) override;
  [[nodiscard]] const nlohmann::json& Config() const override { return config; }

  nlohmann::json config = nlohmann::json::object();
  std::deque<Scripted> scripted;
  std::vector<std::pair<nlohmann::json, nlohmann::json>> fetches;  // (user, app) per call

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class FakeAdNetwork : public IAdNetwork {
 public:
  // What a LoadInterstitial call does, in order of calls; Pending (no event) once the list is empty.
  enum class LoadOutcome { Fill, Fail, Pending };

  void Init(const std::string& appKey) override { initKeys.push_back(appKey); }
  void SetPluginVersion(const std::string& version) override { pluginVersions.push_back(version); }
  // Applies the next outcome at once: Fill makes it ready and raises InterstitialReady, Fail raises LoadFailed.
  void LoadInterstitial() override;
  [[nodiscard]] bool IsInterstitialReady() const override { return ready; }
  // Ready: Opened, ShowSucceeded, then Closed (when closeOnShow). Not ready: ShowFailed.
  void ShowInterstitial() override;
  void OnApplicationPause(bool paused) override { pauseStates.push_back(paused); }

  bool ready = false;
  bool closeOnShow = true;
  std::deque<LoadOutcome> loadOutcomes;
  std::vector<std::string> initKeys;
  std::vector<std::string> pluginVersions;
  std::vector<bool> pauseStates;
  int loadCalls = 0;
  int showCalls = 0;
};

class FakeCrypto : public ICrypto {
 public:
  // Records (key, data) and answers `result`.
  [[nodiscard]] std::string HmacSha256Hex(std::string_view key, std::string_view data) const override {
    calls.emplace_back(std::string(key), std::string(data));
    return result;
  }

  std::string result = std::string(64, '0');
  mutable std::vector<std::pair<std::string, std::string>> calls;
};

}  // namespace engine
