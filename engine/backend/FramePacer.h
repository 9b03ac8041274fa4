// FramePacer: holds the frame loop to a target frame rate by sleeping until each frame's
// deadline. A frame that ran late moves the schedule forward instead of letting the loop race
// to catch up. Depends on the standard library. Main thread only.
#pragma once

#include <chrono>
#include <functional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // The rate used when the application asks for the platform's default (-1 or 0).
  static constexpr int kDefaultFrameRate = 60;

  // `sleepUntil` stands in for the real sleep in tests.
  explicit FramePacer(std::function<void(Clock::time_point)> sleepUntil = {});

  // Frames per second aimed for; non-positive values mean kDefaultFrameRate.
  void SetTargetFrameRate(int fps);
  [[nodiscard]] int TargetFrameRate() const { return _fps; }
  // Sleeps until the current frame's deadline (when not already past it) and starts the next
  // frame. Returns the time the next frame starts at.
  Clock::time_point Wait(Clock::time_point now = Clock::now());

 private:
  std::function<void(Clock::time_point)> _sleepUntil;
  int _fps = kDefaultFrameRate;
  Clock::time_point _deadline{};
  bool _started = false;
};

}  // namespace engine
