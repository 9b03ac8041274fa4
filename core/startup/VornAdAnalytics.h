// VornAdAnalytics: the ad kit's start-up hook; it joins the loader's after-analytics list
// with an empty action. Depends on VornLoader and VornLog. Main thread only.
#pragma once

#include "core/startup/VornLoader.h"

namespace vorn {

class VornAdAnalytics {
 public:
  // Subsystem-registration hook: appends the cached action to the after-analytics list.
  static void SubsystemRegistration();
  // The cached action (created on first need; its body is empty).
  [[nodiscard]] static const VornLoader::Action& Action();
};

}  // namespace vorn
