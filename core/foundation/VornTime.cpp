// Stopwatch table on std::chrono::steady_clock and the saturating Unix-seconds conversion.
// Main thread only.
#include "core/foundation/VornTime.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>

namespace vorn {
namespace {

// One function-local map holds the start point of each stopwatch: StartTimer overwrites it and
// GetTime subtracts it from the present clock reading. The Unix conversion is separate and works
// on DateTime ticks.
std::unordered_map<std::string, std::chrono::steady_clock::time_point>& Timers() {
  static std::unordered_map<std::string, std::chrono::steady_clock::time_point> timers;
  return timers;
}

}  // namespace

void VornTime::StartTimer(const std::string& name) { Timers()[name] = std::chrono::steady_clock::now(); }

float VornTime::GetTime(const std::string& name) {
  const auto& timers = Timers();
  // Using find rather than operator[] keeps a query for an unknown name from inserting it.
  const auto it = timers.find(name);
  if (it == timers.end()) return 0;
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - it->second).count();
}

int32_t VornTime::CurrentTimeUtc() { return UnixSeconds32(DateTime::UtcNow()); }

int32_t VornTime::UnixSeconds32(const DateTime& utc) {
  // The quotient stays in 64 bits until it is clamped; narrowing first would turn 2147483648 into
  // a negative number instead of 2147483647.
  const int64_t seconds = (utc.Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
  return static_cast<int32_t>(
      std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace vorn
