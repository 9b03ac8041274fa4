// Unix seconds <-> DateTime. Any thread.
#include "core/foundation/VornUnixTime.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vorn {

// Both directions shift between the two origins by kUnixEpochTicks and scale by kTicksPerSecond;
// only the direction from seconds needs a range check.
DateTime VornUnixTime::ToDateTime(int64_t timestamp) {
  constexpr int64_t kMinSeconds = -DateTime::kUnixEpochTicks / DateTime::kTicksPerSecond;
  constexpr int64_t kMaxSeconds = (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
  // This check must come before the multiplication below, which could overflow 64 bits for a large
  // timestamp; within the limits the tick sum also fits DateTime.
  if (timestamp < kMinSeconds || timestamp > kMaxSeconds)
    throw std::out_of_range(
        fmt::format("timestamp {} lies outside {}..{} (years 1 to 9999)", timestamp, kMinSeconds, kMaxSeconds));
  return DateTime(DateTime::kUnixEpochTicks + timestamp * DateTime::kTicksPerSecond, DateTimeKind::Utc);
}

int64_t VornUnixTime::ToUnixTime(const DateTime& date, const TimeZone& zone) {
  return (zone.ToUtc(date).Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
}

}  // namespace vorn
