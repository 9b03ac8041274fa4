// VornTimer: a plain wrapper that owns at most one countdown object ("Timer", in the current
// scene), replaces it on a restart, destroys it on a stop and forwards its events.
// Depends on VornObjectTImer and engine/core. Main thread only.
#pragma once

#include "core/foundation/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "kits/timer/VornObjectTImer.h"

namespace vorn {

class VornTimer {
 public:
  // Forwarded start, end and tick (with the time left) of the current countdown.
  engine::Event<> handleStartTimer;
  engine::Event<> handleEndTimer;
  engine::Event<DateTime> handleTickTimer;

  VornTimer() = default;
  // Stops the countdown it owns, so no event reaches a wrapper that is gone.
  ~VornTimer();
  VornTimer(const VornTimer&) = delete;
  VornTimer& operator=(const VornTimer&) = delete;

  // Starts a countdown of `seconds` on a new "Timer" object, replacing a running one. The
  // wrapper listens before the countdown starts, so its start, every tick and its end (at
  // once for zero or fewer seconds) are all forwarded.
  void StartTimer(int seconds);
  // Clears EnabledTimer and removes the countdown object; no end event is raised.
  void StopTimer();

  // A countdown was started and not stopped (stays set after it completes).
  [[nodiscard]] bool EnabledTimer() const { return _enabledTimer; }
  void SetEnabledTimer(bool value) { _enabledTimer = value; }
  // The current countdown object, or null.
  [[nodiscard]] VornObjectTImer* CurrentTimer() const { return _tImer.Get(); }

  // The forwarding listeners.
  void OnStartTimer() { handleStartTimer.Invoke(); }
  void OnEndTimer() { handleEndTimer.Invoke(); }
  void OnTickTimer(DateTime time) { handleTickTimer.Invoke(time); }

 private:
  // Silences and destroys the current countdown object, if any.
  void DropTimer();

  engine::Ref<VornObjectTImer> _tImer;
  bool _enabledTimer = false;
};

}  // namespace vorn
