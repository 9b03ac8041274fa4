// TimerScreen: the countdown timer screen (VornTestTimer) — a wrapper timer started, restarted
// and stopped by buttons and keys, its time left on screen and the events it forwarded.
// Depends on kits/timer and engine/ui. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "core/foundation/DateTime.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "kits/timer/VornTimer.h"

namespace content::kits {

class TimerScreen : public engine::Behaviour {
 public:
  // Seconds of the long and the short countdown.
  static constexpr int kLongSeconds = 10;
  static constexpr int kShortSeconds = 0;

  engine::Ref<engine::ui::Text> time;
  engine::Ref<engine::ui::Text> state;
  engine::Ref<engine::ui::Text> events;

  void Awake() override;
  void Update() override;
  // Button handlers.
  void StartLong() { Start(kLongSeconds); }
  void StartShort() { Start(kShortSeconds); }
  void Stop();

  // The last events, oldest first ("start 10 s", "tick 00:09", "end").
  [[nodiscard]] const std::deque<std::string>& Events() const { return _events; }

 private:
  void Start(int seconds);
  void Note(std::string line);
  void Show();

  std::unique_ptr<vorn::VornTimer> _timer;
  std::deque<std::string> _events;
  int _started = 0;
};

}  // namespace content::kits
