// VornAdAnalytics: registration of the ad kit's after-analytics action. Main thread only.
// Depends on VornLoader and VornLog.
#include "core/startup/VornAdAnalytics.h"

#include "core/foundation/VornLog.h"

namespace vorn {

const VornLoader::Action& VornAdAnalytics::Action() {
  static const VornLoader::Action action = [] {};
  return action;
}

void VornAdAnalytics::SubsystemRegistration() {
  VornLog::Log("VornAdAnalytics", "SubsystemRegistration");
  VornLoader::AfterAnalyticsInitializeFuncList.push_back(Action());
}

}  // namespace vorn
