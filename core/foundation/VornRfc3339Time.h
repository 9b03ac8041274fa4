// VornRfc3339Time: writes a date and time as RFC 3339 text ("2024-03-05T07:08:09Z") and reads
// the shapes servers send back (fractions of 1 to 7 digits, "Z", an offset or no zone mark).
// Depends on DateTime and TimeZone; the zone for local values is always passed in.
// Main thread only (the pattern list is built on first use).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/DateTime.h"
#include "core/foundation/TimeZone.h"

namespace vorn {

class VornRfc3339Time {
 public:
  // The output pattern: no fraction digits, then the zone mark of the value's kind.
  static constexpr std::string_view Rfc3339Format = "yyyy-MM-dd'T'HH:mm:ssK";
  // The text of the smallest date and time.
  static constexpr std::string_view MinRfc339Value = "0001-01-01T00:00:00Z";

  // The value as RFC 3339 text: "Z" for UTC, the zone's offset (+hh:mm) for a local value,
  // no mark for an unspecified one; the smallest value of any kind is MinRfc339Value.
  [[nodiscard]] static std::string ToRfc3339(const DateTime& dateTime, const TimeZone& zone);

  // Parses RFC 3339 text exactly against DateTimePatterns(). On success `result` is the
  // instant as local time in `zone` (text without a zone mark counts as UTC) and the answer
  // is true; on failure `result` is the current local time and the answer is false.
  static bool TryParseRfc3339(std::string_view text, DateTime& result, const TimeZone& zone);

  // The accepted input patterns, most fraction digits first; built once per run.
  [[nodiscard]] static const std::vector<std::string>& DateTimePatterns();
};

}  // namespace vorn
