// VornObjectTImer: the countdown routine. Depends on engine/core routines and world.
// Main thread only.
#include "kits/timer/VornObjectTImer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vorn {

// Init prepares the events and starts Countdown, a coroutine that raises them and waits a second
// between ticks. Disabling the component ends the coroutine and empties the events, so another
// countdown needs another Init.
void VornObjectTImer::Init(int seconds, const std::function<void(VornObjectTImer&)>& subscribe) {
  _seconds = seconds;
  handleStartTimer = engine::Event<>();
  handleCompleteTimer = engine::Event<>();
  handleTick = engine::Event<DateTime>();
  if (subscribe) subscribe(*this);
  StartCoroutine(Countdown());
}

void VornObjectTImer::Destroy() { engine::Destroy(gameObject()); }

void VornObjectTImer::OnDisable() {
  StopAllCoroutines();
  handleStartTimer.Clear();
  handleCompleteTimer.Clear();
  handleTick.Clear();
}

engine::Routine VornObjectTImer::Countdown() {
  handleStartTimer.Invoke();
  while (_seconds > 0) {
    // Counting down before the tick makes Init(3) report 2, 1 and 0, with completion a second
    // after the 0.
    --_seconds;
    _currentTime = DateTime().AddTicks(static_cast<int64_t>(_seconds) * DateTime::kTicksPerSecond);
    handleTick.Invoke(_currentTime);
    co_yield _delay;
  }
  handleCompleteTimer.Invoke();
}

}  // namespace vorn
