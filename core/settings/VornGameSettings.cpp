// VornGameSettings: the settings load and the services start task.
// Depends on engine/core Resources and Task, engine/services and VornLog. Main thread only.
#include "core/settings/VornGameSettings.h"

#include <exception>
#include <stdexcept>

#include "core/foundation/VornLog.h"
#include "core/foundation/VornStatics.h"
#include "engine/services/Services.h"

namespace vorn {
namespace {

// The flag belongs to the process run; tests run many worlds in one process.
const bool kResetRegistered = [] {
  VornStatics::RegisterReset([] { VornGameSettings::SetServicesInitializedAndAuthorized(false); });
  return true;
}();

}  // namespace

void VornGameSettings::SetServicesInitializedAndAuthorized(bool value) {
  static_cast<void>(kResetRegistered);
  _servicesInitializedAndAuthorized = value;
}

engine::Color VornGameSettings::SplashScreenColor() const {
  if (!vornGameSettingsSo) {
    throw std::logic_error(
        "the splash colour was read before the settings asset \"VornGameSettings\" was loaded; wait for the settings "
        "start, or add assets/resources/VornGameSettings.json");
  }
  return vornGameSettingsSo->splashScreenColor;
}

std::string VornGameSettings::AppVersion() { return engine::Services::Application().Version(); }

void VornGameSettings::Start() {
  VornSingleton<VornGameSettings>::Start();
  // A resource of another type throws here, and the services start is then not begun.
  vornGameSettingsSo = engine::Resources::Load<VornGameSettingsSo>(std::string(kResourceName));
  if (!vornGameSettingsSo) VornLog::LogError("VornGameSettings", "VornSettings Not Loaded == null");
  InitServices();
}

void VornGameSettings::InitServices() { RunServicesStart().Forget(); }

engine::Task<> VornGameSettings::RunServicesStart() {
  using engine::ServicesInitializationState;
  co_await engine::SwitchToMainThread();
  co_await engine::Delay(kServicesFirstDelayMs);
  while (true) {
    try {
      co_await engine::SwitchToMainThread();
      co_await engine::DelayFrame(1);
      co_await engine::Delay(1000);
      // Another client (the ad settings) may be initialising right now: then both steps wait
      // for the next attempt.
      if (engine::Services::GameServices().State() == ServicesInitializationState::Uninitialized)
        co_await engine::Services::GameServices().InitializeAsync();
      if (engine::Services::GameServices().State() == ServicesInitializationState::Initialized) {
        if (!engine::Services::GameServices().IsSignedIn())
          co_await engine::Services::GameServices().SignInAnonymouslyAsync();
        SetServicesInitializedAndAuthorized(true);
      }
    } catch (const engine::OperationCanceledError&) {
      throw;  // the world is shutting down: end quietly
    } catch (...) {
      VornLog::LogException(std::current_exception());
    }
    // Retrying until signed in, not only until initialised: a failed sign-in would otherwise
    // keep the remote settings waiting for the rest of the run.
    if (ServicesInitializedAndAuthorized()) co_return;
    co_await engine::Delay(kServicesRetryDelayMs);
  }
}

}  // namespace vorn
