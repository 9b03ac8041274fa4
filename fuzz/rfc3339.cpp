// Fuzz target: RFC 3339 texts from servers. Each text is read in UTC and in zones far east and
// west; a text that reads must write back as text that reads as the same second.
// Depends on core/foundation VornRfc3339Time. Fuzzer thread only.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "core/foundation/VornRfc3339Time.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::DateTime;
  using vorn::TimeZone;
  using vorn::VornRfc3339Time;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const TimeZone& zone : {TimeZone::Utc(), TimeZone::Fixed(14 * 60), TimeZone::Fixed(-12 * 60)}) {
    DateTime read;
    if (!VornRfc3339Time::TryParseRfc3339(text, read, zone)) continue;
    // At the ends of the range the conversion to local time clamps, so no round trip is owed.
    if (read.Ticks() == 0 || read.Ticks() == DateTime::kMaxTicks) continue;
    const std::string written = VornRfc3339Time::ToRfc3339(read, zone);
    DateTime again;
    if (!VornRfc3339Time::TryParseRfc3339(written, again, zone))
      fuzz::Broken(fmt::format("\"{}\" read, but its written form \"{}\" does not", text, written));
    if (again.Ticks() / DateTime::kTicksPerSecond != read.Ticks() / DateTime::kTicksPerSecond)
      fuzz::Broken(fmt::format("\"{}\" and its written form \"{}\" name different seconds", text, written));
  }
  return 0;
}
