// VornLoaderState: the start-up loader's states, in the order the loader walks them, and
// their names for log lines. Depends on nothing. Any thread.
#pragma once

#include <string_view>

namespace vorn {

enum class VornLoaderState : int {
  Unknown = 0,
  LoadingSaveLoad = 1,
  LoadingAnalytics = 2,
  LoadingDebugUi = 3,
  LoadingAdditionalSystems = 4,
  LoadingExternalPackages = 5,
  LoadedCore = 6,
  LoadedGame = 7,
};

// The state's name ("LoadingSaveLoad"); an out-of-range error naming "value" otherwise.
[[nodiscard]] std::string_view ToString(VornLoaderState value);

}  // namespace vorn
