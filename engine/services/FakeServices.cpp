// The scripted behaviour of the asynchronous fakes. Main thread only.
#include "engine/services/FakeServices.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

// Calls are numbered from 1, and initializeFailures lists the numbers that throw: with {1} the
// first call fails and a retry succeeds.
Task<void> FakeGameServices::InitializeAsync() {
  const int call = ++initializeCalls;
  // This copy keeps the flag readable if the object dies during the wait; it must be checked
  // before any member is used again.
  std::shared_ptr<bool> alive = _alive;
  state = ServicesInitializationState::Initializing;
  if (initializeFrames > 0) co_await DelayFrame(initializeFrames);
  if (!*alive) co_return;
  if (initializeFailures.contains(call)) {
    state = ServicesInitializationState::Uninitialized;
    throw std::runtime_error(fmt::format("scripted failure of game services initialisation (call {})", call));
  }
  state = ServicesInitializationState::Initialized;
}

Task<void> FakeGameServices::SignInAnonymouslyAsync() {
  const int call = ++signInCalls;
  std::shared_ptr<bool> alive = _alive;
  if (signInFrames > 0) co_await DelayFrame(signInFrames);
  if (!*alive) co_return;
  // A scripted failure leaves signedIn as it was.
  if (signInFailures.contains(call))
    throw std::runtime_error(fmt::format("scripted failure of anonymous sign-in (call {})", call));
  signedIn = true;
}

Task<void> FakeRemoteConfig::FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes) {
  fetches.emplace_back(std::move(userAttributes), std::move(appAttributes));
  Scripted next;
  if (scripted.empty()) {
    // An unscripted fetch keeps the current config and reports failure through FetchCompleted, not
    // by throwing.
    next.config = config;
    next.response = {ConfigOrigin::Default, ConfigRequestStatus::Failed, "nothing scripted"};
  } else {
    next = std::move(scripted.front());
    // Taken before the wait, so overlapping fetches use different entries.
    scripted.pop_front();
  }
  std::shared_ptr<bool> alive = _alive;
  if (next.frames > 0) co_await DelayFrame(next.frames);
  if (!*alive) co_return;
  // Stored before the event, so handlers read the new config.
  config = std::move(next.config);
  FetchCompleted.Invoke(next.response);
}

void FakeAdNetwork::LoadInterstitial() {
  ++loadCalls;
  // With no outcome queued, the load stays unanswered: neither event is raised.
  if (loadOutcomes.empty()) return;
  LoadOutcome outcome = loadOutcomes.front();
  // Removed before the events, so a handler that loads again gets the next outcome.
  loadOutcomes.pop_front();
  if (outcome == LoadOutcome::Fill) {
    ready = true;
    InterstitialReady.Invoke();
  } else if (outcome == LoadOutcome::Fail) {
    LoadFailed.Invoke(AdError{1, "scripted load failure"});
  }
}

void FakeAdNetwork::ShowInterstitial() {
  ++showCalls;
  if (!ready) {
    ShowFailed.Invoke(AdError{2, "no interstitial is ready"});
    return;
  }
  // Cleared before the events, so an ad loaded by a handler stays ready.
  ready = false;
  Opened.Invoke();
  ShowSucceeded.Invoke();
  if (closeOnShow) Closed.Invoke();
}

}  // namespace engine
