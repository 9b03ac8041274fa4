// Services: the one place that decides which implementation of each platform service the
// current world uses. The app installs the local implementations with its options; tests
// install fakes; anything not installed is created as the local implementation on first use
// (from the world's assets and data folders). A world system, so each world — each test —
// has its own set. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/services/Crypto.h"
#include "engine/services/GameServices.h"
#include "engine/services/Haptics.h"
#include "engine/services/RemoteConfig.h"

namespace engine {

// What the app knows about the local implementations.
struct LocalServicesOptions {
  ApplicationOptions application;
  // Remote configuration source; empty means <assetsDir>/remote-config.json.
  std::string remoteConfigSource;
  // Whether a window shows the demo ad card.
  bool windowed = false;
};

class Services : public WorldSystem {
 public:
  Services();
  ~Services() override;

  // Installs every local implementation for the current world, replacing what was installed;
  // a file source of remote configuration that is missing or broken is reported at once.
  static void InstallLocal(const LocalServicesOptions& options = {});

  // The service in use (created locally on first use when nothing was installed).
  static IApplication& Application();
  static IHaptics& Haptics();
  static IAnalytics& Analytics();
  static IGameServices& GameServices();
  static IRemoteConfig& RemoteConfig();
  static IAdNetwork& Ads();
  static ICrypto& Crypto();

  // Replace one service; a null pointer reverts to the local implementation on next use.
  static void SetApplication(std::unique_ptr<IApplication> service);
  static void SetHaptics(std::unique_ptr<IHaptics> service);
  static void SetAnalytics(std::unique_ptr<IAnalytics> service);
  static void SetGameServices(std::unique_ptr<IGameServices> service);
  static void SetRemoteConfig(std::unique_ptr<IRemoteConfig> service);
  static void SetAds(std::unique_ptr<IAdNetwork> service);
  static void SetCrypto(std::unique_ptr<ICrypto> service);

 private:
  static Services& Current();

  std::unique_ptr<IApplication> _application;
  std::unique_ptr<IHaptics> _haptics;
  std::unique_ptr<IAnalytics> _analytics;
  std::unique_ptr<IGameServices> _gameServices;
  std::unique_ptr<IRemoteConfig> _remoteConfig;
  std::unique_ptr<IAdNetwork> _ads;
  std::unique_ptr<ICrypto> _crypto;
};

}  // namespace engine
