// VornGameSettings: the singleton that holds the local settings asset for the whole run,
// carries the splash-loaded flag of start-up and starts the game services (initialise, then
// sign in anonymously), raising the static ServicesInitializedAndAuthorized flag.
// Depends on VornSingleton, VornGameSettingsSo and engine/services. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/foundation/VornSingleton.h"
#include "core/settings/VornGameSettingsSo.h"
#include "engine/core/Task.h"
#include "engine/math/Color.h"

namespace vorn {

class VornGameSettings : public VornSingleton<VornGameSettings> {
 public:
  static constexpr std::string_view FullName = "Vorn.Framework.VornGameSettings";
  // Name of the settings asset in the resources.
  static constexpr std::string_view kResourceName = "VornGameSettings";
  // Wait before the first services attempt, and between two attempts.
  static constexpr int kServicesFirstDelayMs = 5000;
  static constexpr int kServicesRetryDelayMs = 15000;

  // The loaded asset; null until the start has run, or when the resource is missing.
  std::shared_ptr<VornGameSettingsSo> vornGameSettingsSo;

  // Set by the splash views once the splash is up; never set back.
  [[nodiscard]] bool splashScreenLoaded() const { return _splashScreenLoaded; }
  void SetSplashScreenLoaded(bool value) { _splashScreenLoaded = value; }

  // True once the game services are initialised and a user is signed in (for the run).
  [[nodiscard]] static bool ServicesInitializedAndAuthorized() { return _servicesInitializedAndAuthorized; }
  static void SetServicesInitializedAndAuthorized(bool value);

  // The asset's splash colour; a logic error while no asset is loaded.
  [[nodiscard]] engine::Color SplashScreenColor() const;
  // The application's version text as the engine reports it.
  [[nodiscard]] static std::string AppVersion();

  // Starts the services start as a fire-and-forget task: after 5 s, one attempt to
  // initialise and sign in, repeated every 15 s until a user is signed in.
  static void InitServices();

 protected:
  // Loads the asset (an error line when it is missing) and starts the services.
  void Start() override;

 private:
  static engine::Task<> RunServicesStart();

  bool _splashScreenLoaded = false;
  inline static bool _servicesInitializedAndAuthorized = false;
};

}  // namespace vorn
