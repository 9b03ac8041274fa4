// VornLoaderState names. Depends on fmt for the error text. Any thread.
#include "core/startup/VornLoaderState.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vorn {

// Maps each loader state to the name of its enumerator. The views point at string literals, so
// they stay valid for the whole run. The switch has no default, which lets compiler warnings
// reveal a new state without a name; a number cast from outside the enumeration reaches the throw.
std::string_view ToString(VornLoaderState value) {
  switch (value) {
    case VornLoaderState::Unknown:
      return "Unknown";
    case VornLoaderState::LoadingSaveLoad:
      return "LoadingSaveLoad";
    case VornLoaderState::LoadingAnalytics:
      return "LoadingAnalytics";
    case VornLoaderState::LoadingDebugUi:
      return "LoadingDebugUi";
    case VornLoaderState::LoadingAdditionalSystems:
      return "LoadingAdditionalSystems";
    case VornLoaderState::LoadingExternalPackages:
      return "LoadingExternalPackages";
    case VornLoaderState::LoadedCore:
      return "LoadedCore";
    case VornLoaderState::LoadedGame:
      return "LoadedGame";
  }
  throw std::out_of_range(
      fmt::format("value: {} is not a loader state; use a VornLoaderState member", static_cast<int>(value)));
}

}  // namespace vorn
