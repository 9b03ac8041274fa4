// VornMobile: the mobile kit's start-up hook; it joins the loader's first-priority list with
// an action that does no work in this game. Depends on VornLoader and VornLog. Main thread only.
#pragma once

#include <string_view>

#include "core/startup/VornLoader.h"

namespace vorn {

class VornMobile {
 public:
  // Subsystem-registration hook: appends the cached action to the first-priority list.
  static void SubsystemRegistration();
  // The cached action (created on first need).
  [[nodiscard]] static const VornLoader::Action& Action();
  // Informational report under "VornMobile" (writes nothing).
  static void Log(std::string_view message);
};

}  // namespace vorn
