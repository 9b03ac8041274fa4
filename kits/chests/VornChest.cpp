// VornChest: the opening time, its text and using the chest. Depends on VornChestUI, VornLog
// and engine/core. Main thread only.
#include "kits/chests/VornChest.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

#include "core/foundation/VornLog.h"
#include "engine/core/World.h"
#include "kits/chests/VornChestUI.h"

namespace vorn {
namespace {

constexpr int64_t kTicksPerMillisecond = 10'000;
// The longest span the tick count holds, in whole milliseconds.
constexpr int64_t kMaxMilliseconds = INT64_MAX / kTicksPerMillisecond;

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
  const int64_t ticks = ToMilliseconds(seconds) * kTicksPerMillisecond;
  const uint64_t magnitude = ticks < 0 ? static_cast<uint64_t>(-ticks) : static_cast<uint64_t>(ticks);
  constexpr uint64_t kSecond = 10'000'000;
  const uint64_t days = magnitude / (86'400 * kSecond);
  const uint64_t hours = magnitude / (3'600 * kSecond) % 24;
  const uint64_t minutes = magnitude / (60 * kSecond) % 60;
  const uint64_t secs = magnitude / kSecond % 60;
  const uint64_t fraction = magnitude % kSecond;
  std::string text = ticks < 0 ? "-" : "";
  if (days > 0) text += fmt::format("{}.", days);
  text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
  if (fraction > 0) text += fmt::format(".{:07}", fraction);
  return text;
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
