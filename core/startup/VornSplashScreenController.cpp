// VornSplashScreenController: the loading window and the splash-loaded flag.
// Depends on VornGameSettings and engine/core Templates. Main thread only.
#include "core/startup/VornSplashScreenController.h"

#include "core/settings/VornGameSettings.h"

namespace vorn {

void VornSplashScreenController::Start() {
  engine::Instantiate(prefabWindowLoaded);
  if (VornGameSettings* settings = VornGameSettings::Instance()) settings->SetSplashScreenLoaded(true);
}

}  // namespace vorn
