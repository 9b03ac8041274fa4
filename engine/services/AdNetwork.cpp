// DemoAdNetwork: timed fills and the house card. Depends on Task awaitables (game-time delay
// for the fill, unscaled time for the card) and Log. Main thread only.
#include "engine/services/AdNetwork.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr int kErrorNotInitialized = 1;
constexpr int kErrorNotReady = 2;
constexpr int kErrorShowing = 3;

}  // namespace

DemoAdNetwork::DemoAdNetwork(DemoAdOptions options) : _options(options) {}

DemoAdNetwork::~DemoAdNetwork() { *_alive = false; }

void DemoAdNetwork::Init(const std::string& appKey) {
  _appKey = appKey;
  _initialized = true;
  Log::Info(fmt::format("demo ad network started (key \"{}\")", appKey));
}

void DemoAdNetwork::LoadInterstitial() {
  if (!_initialized) {
    LoadFailed.Invoke(AdError{kErrorNotInitialized, "the ad network is not started; call Init first"});
    return;
  }
  if (_loading || _ready) return;
  _loading = true;
  FillAsync(_options.fillDelayMs).Forget();
}

Task<void> DemoAdNetwork::FillAsync(int delayMs) {
  std::shared_ptr<bool> alive = _alive;
  co_await Delay(delayMs);
  if (!*alive) co_return;
  _loading = false;
  _ready = true;
  InterstitialReady.Invoke();
}

void DemoAdNetwork::ShowInterstitial() {
  if (_showingCard) {
    ShowFailed.Invoke(AdError{kErrorShowing, "an interstitial is already showing; wait for Closed"});
    return;
  }
  if (!_ready) {
    ShowFailed.Invoke(AdError{kErrorNotReady, "no interstitial is ready; load one and wait for InterstitialReady"});
    return;
  }
  _ready = false;
  _showingCard = _options.windowed;
  Opened.Invoke();
  ShowSucceeded.Invoke();
  if (_options.windowed) {
    CloseCardAsync(Time::UnscaledTime() + _options.cardSeconds, ++_cardCount).Forget();
  } else {
    Closed.Invoke();
  }
}

Task<void> DemoAdNetwork::CloseCardAsync(double until, int card) {
  std::shared_ptr<bool> alive = _alive;
  // Unscaled, so a game that stops its clock while the card is up still gets it closed. The
  // awaitable is a named local: GCC 12 destroys non-trivial temporaries of a co_await
  // expression twice. A card the player closed ends the wait.
  auto closeTime = WaitUntilAsync([this, alive, until, card] {
    return !*alive || !_showingCard || _cardCount != card || Time::UnscaledTime() >= until;
  });
  co_await closeTime;
  if (!*alive || _cardCount != card) co_return;
  CloseCard();
}

std::string DemoAdNetwork::CardText() const {
  return fmt::format("Demo advertisement\nClick or press Esc to close\n(closes by itself in {:g} s)",
                     _options.cardSeconds);
}

void DemoAdNetwork::ClickCard() {
  if (!_showingCard) return;
  Clicked.Invoke();
  CloseCard();
}

void DemoAdNetwork::CloseCard() {
  if (!_showingCard) return;
  _showingCard = false;
  Closed.Invoke();
}

}  // namespace engine
