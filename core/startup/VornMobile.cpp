// VornMobile: registration of the mobile kit's first-priority action. Main thread only.
// Depends on VornLoader and VornLog.
#include "core/startup/VornMobile.h"

#include "core/foundation/VornLog.h"

namespace vorn {

const VornLoader::Action& VornMobile::Action() {
  static const VornLoader::Action action = [] {
    Log("Init");
    Log("Initialized");
  };
  return action;
}

void VornMobile::SubsystemRegistration() {
  Log("SubsystemRegistration");
  if (VornLoader::SystemsInitializeFuncListFirstPriority)
    VornLoader::SystemsInitializeFuncListFirstPriority->push_back(Action());
}

void VornMobile::Log(std::string_view message) { VornLog::Log("VornMobile", message); }

}  // namespace vorn
