// TimeZone: the rule that turns UTC into local wall time and back — a fixed offset (tests,
// servers) or the machine's own zone through the C library. Passed explicitly to every
// conversion so results never depend on hidden process state. A value type; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "core/foundation/DateTime.h"

namespace vorn {

class TimeZone {
 public:
  // Coordinated universal time (offset 0).
  [[nodiscard]] static TimeZone Utc() { return Fixed(0); }
  // A zone that is always `offsetMinutes` ahead of UTC (negative: behind).
  [[nodiscard]] static TimeZone Fixed(int offsetMinutes);
  // The machine's local zone, with its daylight-saving rules (the C library's localtime).
  [[nodiscard]] static TimeZone System();

  // Seconds the zone is ahead of UTC at the UTC instant.
  [[nodiscard]] int64_t OffsetSecondsAtUtc(int64_t utcTicks) const;
  // Seconds the zone is ahead of UTC at the local wall time (a skipped or repeated hour is
  // resolved as the C library resolves it).
  [[nodiscard]] int64_t OffsetSecondsAtLocal(int64_t localTicks) const;

  // The value as local time: a UTC or unspecified value is shifted, a local one stays.
  // Results beyond the representable range are clamped to it.
  [[nodiscard]] DateTime ToLocal(const DateTime& value) const;
  // The value as UTC: a local or unspecified value is shifted, a UTC one stays. Clamped.
  [[nodiscard]] DateTime ToUtc(const DateTime& value) const;
  // The current local time in this zone.
  [[nodiscard]] DateTime Now() const { return ToLocal(DateTime::UtcNow()); }

 private:
  explicit TimeZone(std::optional<int64_t> fixedOffsetSeconds) : _fixedOffsetSeconds(fixedOffsetSeconds) {}

  std::optional<int64_t> _fixedOffsetSeconds;
};

}  // namespace vorn
