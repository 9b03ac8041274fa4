// VornAndroidExit: quits the application when the Android back key (the escape key) goes down;
// does nothing on other platforms. Depends on engine/input and engine/services.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace vorn {

class VornAndroidExit : public engine::Behaviour {
 public:
  // Each frame: on Android, a press of the back key this frame asks the application to quit.
  void Update() override;
};

}  // namespace vorn
