// TimeZone conversions: fixed offsets directly, the system zone through localtime_r/mktime
// (re-entrant; any thread).
#include "core/foundation/TimeZone.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace vorn {
namespace {

// Converts between UTC and wall time by looking up the zone's offset in seconds, scaling it to
// ticks and adding or subtracting it. A fixed zone answers from its stored offset; the system zone
// stores none and asks the C library on each call. The lookup by wall time first finds the
// matching UTC instant, then reuses the lookup by UTC. Results are clamped to DateTime's range, so
// a shift past either end does not throw.
constexpr int64_t kTicksPerSecond = DateTime::kTicksPerSecond;

// Rounds down where plain division rounds towards zero: one tick before 1970 gives second -1, not
// 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

int64_t ClampTicks(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks); }

}  // namespace

TimeZone TimeZone::Fixed(int offsetMinutes) {
  if (offsetMinutes < -14 * 60 || offsetMinutes > 14 * 60)
    throw std::out_of_range(fmt::format("offsetMinutes {} lies outside -14:00..+14:00", offsetMinutes));
  return TimeZone(static_cast<int64_t>(offsetMinutes) * 60);
}

TimeZone TimeZone::System() { return TimeZone(std::nullopt); }

int64_t TimeZone::OffsetSecondsAtUtc(int64_t utcTicks) const {
  if (_fixedOffsetSeconds) return *_fixedOffsetSeconds;
  const auto seconds = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::kUnixEpochTicks, kTicksPerSecond));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

int64_t TimeZone::OffsetSecondsAtLocal(int64_t localTicks) const {
  if (_fixedOffsetSeconds) return *_fixedOffsetSeconds;
  const DateTime wall(ClampTicks(localTicks), DateTimeKind::Local);
  std::tm local{};
  local.tm_year = wall.Year() - 1900;
  local.tm_mon = wall.Month() - 1;
  local.tm_mday = wall.Day();
  local.tm_hour = wall.Hour();
  local.tm_min = wall.Minute();
  local.tm_sec = wall.Second();
  // Lets the library decide whether daylight saving applies; 0 would declare standard time and
  // misread summer times.
  local.tm_isdst = -1;
  const std::time_t utc = std::mktime(&local);
  if (utc == static_cast<std::time_t>(-1)) return 0;
  return OffsetSecondsAtUtc(DateTime::kUnixEpochTicks + static_cast<int64_t>(utc) * kTicksPerSecond);
}

DateTime TimeZone::ToLocal(const DateTime& value) const {
  // An Unspecified value is taken as UTC here, whereas ToUtc takes it as local time.
  if (value.Kind() == DateTimeKind::Local) return value;
  const int64_t offset = OffsetSecondsAtUtc(value.Ticks()) * kTicksPerSecond;
  return DateTime(ClampTicks(value.Ticks() + offset), DateTimeKind::Local);
}

DateTime TimeZone::ToUtc(const DateTime& value) const {
  if (value.Kind() == DateTimeKind::Utc) return value;
  const int64_t offset = OffsetSecondsAtLocal(value.Ticks()) * kTicksPerSecond;
  return DateTime(ClampTicks(value.Ticks() - offset), DateTimeKind::Utc);
}

}  // namespace vorn
