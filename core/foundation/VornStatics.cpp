// VornStatics: the list of reset hooks of static framework state. Main thread only.
// Depends on nothing.
#include "core/foundation/VornStatics.h"

#include <vector>

namespace vorn {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void VornStatics::RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void VornStatics::ResetForTests() {
  for (const auto& reset : Resets()) reset();
}

}  // namespace vorn
