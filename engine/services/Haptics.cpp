// DesktopHaptics: the recording stand-in for a vibration motor. Depends on Log.
// Main thread only.
#include "engine/services/Haptics.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

// Turns a pattern's numeric value into its name and plays patterns by logging that name and adding
// the pattern to a bounded history.
std::string_view HapticPatternName(HapticPatterns pattern) {
  static constexpr std::array<std::string_view, 9> kNames{"Selection",   "Success",     "Warning",
                                                          "Failure",     "LightImpact", "MediumImpact",
                                                          "HeavyImpact", "RigidImpact", "SoftImpact"};
  // A negative value wraps to a huge index, so one comparison rejects both ends.
  const auto index = static_cast<size_t>(pattern);
  if (index >= kNames.size())
    throw std::out_of_range(fmt::format("pattern: {} is not a HapticPatterns value", static_cast<int>(pattern)));
  return kNames[index];
}

void DesktopHaptics::PlayPreset(HapticPatterns pattern) {
  // Looked up before the switch is tested, so an invalid value throws even while haptics are off.
  std::string_view name = HapticPatternName(pattern);
  if (!_active) return;
  Log::Debug(fmt::format("haptics: {}", name));
  // Without this, the next line would pop an empty deque.
  if (_history == 0) return;
  if (_recent.size() == _history) _recent.pop_front();
  _recent.push_back(pattern);
}

}  // namespace engine
