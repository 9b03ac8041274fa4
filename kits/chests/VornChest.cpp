// VornChest: the opening time, its text and using the chest. Depends on VornChestUI, VornLog,
// TimeSpanText and engine/core. Main thread only.
#include "kits/chests/VornChest.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "core/foundation/TimeSpanText.h"
#include "core/foundation/VornLog.h"
#include "engine/core/World.h"
#include "kits/chests/VornChestUI.h"

namespace vorn {
namespace {

// The longest span a nanosecond count holds, in whole milliseconds.
constexpr int64_t kMaxMilliseconds = INT64_MAX / 1'000'000;

// Seconds to whole milliseconds, halves away from zero, clamped to the representable span.
int64_t ToMilliseconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  const double millis = static_cast<double>(seconds) * 1000.0;
  if (millis >= static_cast<double>(kMaxMilliseconds)) return kMaxMilliseconds;
  if (millis <= -static_cast<double>(kMaxMilliseconds)) return -kMaxMilliseconds;
  return static_cast<int64_t>(millis + (millis >= 0.0 ? 0.5 : -0.5));
}

}  // namespace

void VornChest::SetTimeSecondOpening(float value) {
  timeSecondOpening = value;
  if (VornChestUI* cell = currentUiElement.Get()) cell->SetTimer(TimerText(value));
}

std::string VornChest::DateType(float seconds) {
  return FormatTimeSpan(std::chrono::milliseconds(ToMilliseconds(seconds)));
}

std::string VornChest::TimerText(float seconds) { return seconds > 0.0f ? DateType(seconds) : std::string("Open"); }

void VornChest::Use() {
  if (IsOutTime()) {
    VornLog::Log(Name(), "Use items");
    if (VornChestUI* cell = currentUiElement.Get()) engine::Destroy(cell->gameObject());
  } else {
    VornLog::Log(Name(), "Dont out Time");
  }
}

void VornChest::SetTargetUI(VornChestUI* chestUI) { currentUiElement = engine::Ref<VornChestUI>(chestUI); }

}  // namespace vorn
