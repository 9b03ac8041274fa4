// IGameServices: the platform of online game services — initialisation and anonymous sign-in,
// both asynchronous, and a reachability test. LocalGameServices is the offline stand-in: it
// initialises after one frame and signs in after another. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Task.h"

namespace engine {

enum class ServicesInitializationState { Uninitialized, Initializing, Initialized };

class IGameServices {
 public:
  virtual ~IGameServices() = default;
  [[nodiscard]] virtual ServicesInitializationState State() const = 0;
  // Initialises the services; completes at once when they are initialised already.
  virtual Task<void> InitializeAsync() = 0;
  [[nodiscard]] virtual bool IsSignedIn() const = 0;
  // Signs a new anonymous player in (or keeps the current one). Fails with std::logic_error
  // when the services are not initialised.
  virtual Task<void> SignInAnonymouslyAsync() = 0;
  // Whether the services' back end can be reached now.
  [[nodiscard]] virtual bool IsInternetReachable() const = 0;
};

class LocalGameServices : public IGameServices {
 public:
  LocalGameServices() = default;
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  [[nodiscard]] ServicesInitializationState State() const override { return _state; }
  // Initialising takes one frame; a call while another is under way waits for that one.
  Task<void> InitializeAsync() override;
  [[nodiscard]] bool IsSignedIn() const override { return _signedIn; }
  // Signing in takes one frame.
  Task<void> SignInAnonymouslyAsync() override;
  // Always true: the local source needs no network.
  [[nodiscard]] bool IsInternetReachable() const override { return true; }
  // The anonymous player's id once signed in ("local-player").
  [[nodiscard]] const std::string& PlayerId() const { return _playerId; }

 private:
  // Tasks outlive nothing: each resumption checks this before touching the object.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  ServicesInitializationState _state = ServicesInitializationState::Uninitialized;
  bool _signedIn = false;
  std::string _playerId;
};

}  // namespace engine
