// VornTime: named stopwatches measured in seconds on the monotonic clock (so a wall-clock
// change never bends a measured duration), and the current time as whole seconds since
// 1970-01-01 UTC. Depends on DateTime. Main thread only (the timer table is not locked).
#pragma once

#include <cstdint>
#include <string>

#include "core/foundation/DateTime.h"

namespace vorn {

class VornTime {
 public:
  // Starts (or restarts) the stopwatch of that name.
  static void StartTimer(const std::string& name);
  // Seconds since the named stopwatch started; 0 for a name never started.
  [[nodiscard]] static float GetTime(const std::string& name);
  // Whole seconds since 1970-01-01 00:00:00 UTC, saturated to the 32-bit range (so after
  // 2038-01-19 03:14:07 UTC it stays at INT32_MAX instead of wrapping negative).
  [[nodiscard]] static int32_t CurrentTimeUtc();
  // The saturating conversion behind CurrentTimeUtc for any instant (a local or unspecified
  // value counts as UTC here; convert it first). Truncates towards zero.
  [[nodiscard]] static int32_t UnixSeconds32(const DateTime& utc);
};

}  // namespace vorn
