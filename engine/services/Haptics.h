// IHaptics: short vibration patterns for feedback, with a global on/off switch the settings
// window controls. DesktopHaptics has no motor: it keeps the last patterns played and writes
// a debug log line for each. Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

namespace engine {

// The preset patterns of the haptics library.
enum class HapticPatterns {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact
};

// The pattern's name ("LightImpact"); throws std::out_of_range naming "pattern" outside the enumeration.
[[nodiscard]] std::string_view HapticPatternName(HapticPatterns pattern);

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // Plays a preset; nothing while haptics are switched off. Throws std::out_of_range (naming
  // "pattern") for a value outside the enumeration.
  virtual void PlayPreset(HapticPatterns pattern) = 0;
  // The global switch (on at start).
  virtual void SetHapticsActive(bool active) = 0;
  [[nodiscard]] virtual bool HapticsActive() const = 0;
};

class DesktopHaptics : public IHaptics {
 public:
  // Keeps at most `history` recent patterns.
  explicit DesktopHaptics(size_t history = 16) : _history(history) {}

  void PlayPreset(HapticPatterns pattern) override;
  void SetHapticsActive(bool active) override { _active = active; }
  [[nodiscard]] bool HapticsActive() const override { return _active; }

  // The patterns played while active, oldest first, at most `history` of them.
  [[nodiscard]] std::vector<HapticPatterns> Recent() const { return {_recent.begin(), _recent.end()}; }

 private:
  size_t _history;
  bool _active = true;
  std::deque<HapticPatterns> _recent;
};

}  // namespace engine
