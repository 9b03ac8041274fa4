// The default UX's event holders: parameterless designer-bindable events that its settings
// asset raises (opening and closing windows, the privacy-policy click) or keeps for designers
// (the sound events, which nothing raises). Depends on engine/core SerialEvent. Main thread only.
#pragma once

#include "engine/core/SerialEvent.h"

namespace vorn {

// Sound switch events kept for designers; nothing raises them.
struct EventSoundSettings {
  engine::SerialEvent<> handleEnablingSound;
  engine::SerialEvent<> handleShutdownSound;
};

// Raised by a click on the privacy-policy button.
struct EventOpenPrivacyPolicy {
  engine::SerialEvent<> handleClickOpenPrivacyPolice;
};

// Raised when a default window opens or closes.
struct EventOpenWindow {
  engine::SerialEvent<> handleOpenWindowSettings;
  engine::SerialEvent<> handleOpenWindowExit;
  engine::SerialEvent<> handleCloseWindow;
};

}  // namespace vorn
