// LocalGameServices: frame-delayed initialisation and sign-in. Depends on Task awaitables.
// Main thread only.
#include "engine/services/GameServices.h"

#include <stdexcept>

namespace engine {

LocalGameServices::~LocalGameServices() { *_alive = false; }

Task<void> LocalGameServices::InitializeAsync() {
  if (_state == ServicesInitializationState::Initialized) co_return;
  std::shared_ptr<bool> alive = _alive;
  if (_state == ServicesInitializationState::Initializing) {
    // A named awaitable: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
    auto initialized =
        WaitUntilAsync([alive, this] { return !*alive || _state == ServicesInitializationState::Initialized; });
    co_await initialized;
    co_return;
  }
  _state = ServicesInitializationState::Initializing;
  co_await DelayFrame(1);
  if (!*alive) throw OperationCanceledError();
  _state = ServicesInitializationState::Initialized;
}

Task<void> LocalGameServices::SignInAnonymouslyAsync() {
  if (_state != ServicesInitializationState::Initialized)
    throw std::logic_error("the game services are not initialised; await InitializeAsync before signing in");
  if (_signedIn) co_return;
  std::shared_ptr<bool> alive = _alive;
  co_await DelayFrame(1);
  if (!*alive) throw OperationCanceledError();
  _signedIn = true;
  _playerId = "local-player";
}

}  // namespace engine
