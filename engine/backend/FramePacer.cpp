// FramePacer: deadline arithmetic and the sleep. Depends on the standard library.
// Main thread only.
#include "engine/backend/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(std::function<void(Clock::time_point)> sleepUntil) : _sleepUntil(std::move(sleepUntil)) {
  if (!_sleepUntil) _sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

void FramePacer::SetTargetFrameRate(int fps) { _fps = fps > 0 ? fps : kDefaultFrameRate; }

FramePacer::Clock::time_point FramePacer::Wait(Clock::time_point now) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _fps));
  if (!_started) {
    _started = true;
    _deadline = now + period;
  }
  if (now < _deadline) {
    _sleepUntil(_deadline);
    now = _deadline;
  }
  // More than a frame behind: start over from now rather than run a burst of short frames.
  _deadline = now - _deadline > period ? now + period : _deadline + period;
  return now;
}

}  // namespace engine
