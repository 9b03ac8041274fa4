// The standard duration text. Depends on fmt. Any thread.
#include "core/foundation/TimeSpanText.h"

#include <cstdint>

#include <fmt/format.h>

namespace vorn {

std::string FormatTimeSpan(std::chrono::nanoseconds duration) {
  constexpr int64_t kTicksPerSecond = 10'000'000;
  constexpr int64_t kSecondsPerDay = 86'400;
  const int64_t ticks = duration.count() / 100;  // truncates towards zero, as a tick count does
  // Magnitude without negating INT64_MIN: ticks are at most a hundredth of the nanoseconds.
  const uint64_t magnitude = ticks < 0 ? static_cast<uint64_t>(-ticks) : static_cast<uint64_t>(ticks);
  const uint64_t fraction = magnitude % kTicksPerSecond;
  const uint64_t totalSeconds = magnitude / kTicksPerSecond;
  const uint64_t days = totalSeconds / kSecondsPerDay;
  const uint64_t hours = totalSeconds / 3600 % 24;
  const uint64_t minutes = totalSeconds / 60 % 60;
  const uint64_t seconds = totalSeconds % 60;
  std::string text = ticks < 0 ? "-" : "";
  if (days > 0) text += fmt::format("{}.", days);
  text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
  if (fraction != 0) text += fmt::format(".{:07}", fraction);
  return text;
}

}  // namespace vorn
