// CoreState names. Depends on fmt for the error text. Any thread.
#include "core/startup/CoreState.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vorn {

std::string_view ToString(CoreState value) {
  switch (value) {
    case CoreState::Unknown:
      return "Unknown";
    case CoreState::Starting:
      return "Starting";
    case CoreState::LoadedWaitSystems:
      return "LoadedWaitSystems";
    case CoreState::LoadedAllSystems:
      return "LoadedAllSystems";
  }
  throw std::out_of_range(
      fmt::format("value: {} is not a core state; use a CoreState member", static_cast<int>(value)));
}

}  // namespace vorn
