// VornUnixTime: conversion between Unix seconds and DateTime. Depends on DateTime and
// TimeZone (for local values, passed in). Stateless; any thread.
#pragma once

#include <cstdint>

#include "core/foundation/DateTime.h"
#include "core/foundation/TimeZone.h"

namespace vorn {

class VornUnixTime {
 public:
  // 1970-01-01 00:00:00 UTC plus `timestamp` seconds, as a UTC value. A timestamp outside
  // 0001-01-01..9999-12-31 is an out-of-range error naming "timestamp".
  [[nodiscard]] static DateTime ToDateTime(int64_t timestamp);
  // Seconds since 1970-01-01 00:00:00 UTC, truncated towards zero. A local or unspecified
  // value is first taken as wall time in `zone`.
  [[nodiscard]] static int64_t ToUnixTime(const DateTime& date, const TimeZone& zone);
};

}  // namespace vorn
