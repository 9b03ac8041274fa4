// IAdNetwork: an interstitial advertising network — start with an application key, load one
// interstitial at a time, show it, and hear about it through events raised on the main
// thread. DemoAdNetwork fills after a short delay and shows a house card: closed at once when
// headless, after a few seconds when windowed (the backend draws the card). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace engine {

// Why a load or show failed.
struct AdError {
  int code = 0;
  std::string description;
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  // Starts the network with the application's key.
  virtual void Init(const std::string& appKey) = 0;
  // The version text of the plug-in that wraps the network.
  virtual void SetPluginVersion(const std::string& version) = 0;
  // Starts loading an interstitial; InterstitialReady or LoadFailed follows.
  virtual void LoadInterstitial() = 0;
  [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
  // Shows the loaded interstitial; ShowFailed when none is ready.
  virtual void ShowInterstitial() = 0;
  // The application lost (true) or regained (false) the focus.
  virtual void OnApplicationPause(bool paused) = 0;

  Event<> InterstitialReady;
  Event<AdError> LoadFailed;
  Event<> ShowSucceeded;
  Event<AdError> ShowFailed;
  Event<> Clicked;
  Event<> Opened;
  Event<> Closed;
  Event<> RewardedVideoClosed;
};

struct DemoAdOptions {
  // Game time from LoadInterstitial to InterstitialReady.
  int fillDelayMs = 500;
  // Whether a window shows the card; headless shows close at once.
  bool windowed = false;
  // How long the card stays up when windowed, in unscaled seconds.
  float cardSeconds = 3;
};

class DemoAdNetwork : public IAdNetwork {
 public:
  explicit DemoAdNetwork(DemoAdOptions options = {});
  ~DemoAdNetwork() override;
  DemoAdNetwork(const DemoAdNetwork&) = delete;
  DemoAdNetwork& operator=(const DemoAdNetwork&) = delete;

  void Init(const std::string& appKey) override;
  void SetPluginVersion(const std::string& version) override { _pluginVersion = version; }
  // Before Init this raises LoadFailed; while a load runs or an ad is ready it does nothing.
  void LoadInterstitial() override;
  [[nodiscard]] bool IsInterstitialReady() const override { return _ready; }
  // Raises Opened and ShowSucceeded, then Closed (at once when headless; when windowed, when the
  // player closes the card or its time is up); ShowFailed when nothing is ready or a card is up.
  void ShowInterstitial() override;
  void OnApplicationPause(bool paused) override { _paused = paused; }

  // Windowed or headless presentation (the app sets it from its backend).
  void SetWindowed(bool windowed) { _options.windowed = windowed; }
  [[nodiscard]] bool Windowed() const { return _options.windowed; }
  // True while the card should be drawn over the game.
  [[nodiscard]] bool IsShowingCard() const { return _showingCard; }
  // The card's text for the backend to draw.
  [[nodiscard]] std::string CardText() const;
  // The player clicked the card: raises Clicked, then closes it.
  void ClickCard();
  // The player closed the card (the back key): raises Closed once; nothing when no card is up.
  void CloseCard();

  [[nodiscard]] bool IsInitialized() const { return _initialized; }
  [[nodiscard]] const std::string& AppKey() const { return _appKey; }
  [[nodiscard]] const std::string& PluginVersion() const { return _pluginVersion; }
  [[nodiscard]] bool IsPaused() const { return _paused; }

 private:
  // Member coroutines with trivially copyable parameters only: the object's liveness is checked
  // through _alive after every suspension.
  Task<void> FillAsync(int delayMs);
  Task<void> CloseCardAsync(double until, int card);

  DemoAdOptions _options;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::string _appKey;
  std::string _pluginVersion;
  bool _initialized = false;
  bool _loading = false;
  bool _ready = false;
  bool _showingCard = false;
  // Counts the cards shown, so a timed close never closes a later card.
  int _cardCount = 0;
  bool _paused = false;
};

}  // namespace engine
