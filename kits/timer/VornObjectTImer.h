// VornObjectTImer: the component that counts a whole number of seconds down to zero on its
// own object, raising start, one tick per second with the time left, and completion.
// Depends on engine/core (Behaviour, Event, Routine) and core/foundation DateTime.
// Main thread only.
#pragma once

#include <functional>

#include "core/foundation/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace vorn {

class VornObjectTImer : public engine::Behaviour {
 public:
  // Raised when the countdown starts.
  engine::Event<> handleStartTimer;
  // Raised when it reaches zero.
  engine::Event<> handleCompleteTimer;
  // Raised once per second with the time left as a time of day on 0001-01-01.
  engine::Event<DateTime> handleTick;

  // Starts a countdown of `seconds`. The three events are replaced by empty ones first, so
  // listeners added before are dropped; `subscribe`, when given, runs after that and before
  // the first step (which runs at once: start, then the first tick or the completion).
  void Init(int seconds, const std::function<void(VornObjectTImer&)>& subscribe = {});
  // Destroys the component's object (at the end of the frame).
  void Destroy();

  // Seconds still to count.
  [[nodiscard]] int Seconds() const { return _seconds; }

  // Stops the countdown and removes every listener; enabling again does not resume.
  void OnDisable() override;

 private:
  engine::Routine Countdown();

  int _seconds = 0;
  DateTime _currentTime;
  engine::WaitForSeconds _delay{1.0f};
};

}  // namespace vorn
