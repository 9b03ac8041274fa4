// TimeSpanText: the standard text of a duration — [-][d.]hh:mm:ss[.fffffff], counted in 100 ns
// ticks (a shorter remainder is dropped), with the seven fraction digits only when the
// fraction is not zero: 00:00:00.0012345, 00:00:01.5000000, 1.02:03:04, 00:00:00.
// Depends on the standard library and fmt. Any thread.
#pragma once

#include <chrono>
#include <string>

namespace vorn {

[[nodiscard]] std::string FormatTimeSpan(std::chrono::nanoseconds duration);

}  // namespace vorn
