// VornWallClock: the calendar clock the daily rewards read — the system's UTC time seen in a
// time zone (the machine's by default). Tests and tools derive from it to set the time.
// Depends on DateTime and TimeZone. Main thread only.
#pragma once

#include "core/foundation/DateTime.h"
#include "core/foundation/TimeZone.h"

namespace vorn {

class VornWallClock {
 public:
  explicit VornWallClock(TimeZone zone = TimeZone::System()) : _zone(zone) {}
  virtual ~VornWallClock() = default;

  // The current UTC time (the system clock here).
  [[nodiscard]] virtual DateTime UtcNow() const { return DateTime::UtcNow(); }
  // The current local wall time in the clock's zone.
  [[nodiscard]] DateTime LocalNow() const { return _zone.ToLocal(UtcNow()); }
  // The zone local times are read in.
  [[nodiscard]] const TimeZone& Zone() const { return _zone; }

 private:
  TimeZone _zone;
};

}  // namespace vorn
