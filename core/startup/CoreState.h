// CoreState: how far the framework's start-up has come; it only moves forward.
// Depends on nothing. Any thread may read the names.
#pragma once

#include <string_view>

namespace vorn {

enum class CoreState : int { Unknown = 0, Starting = 1, LoadedWaitSystems = 2, LoadedAllSystems = 3 };

// "Unknown", "Starting", ...; an out-of-range error naming "value" otherwise.
[[nodiscard]] std::string_view ToString(CoreState value);

}  // namespace vorn
