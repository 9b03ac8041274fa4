// Time: the clock of the running world (frame, fixed step, scaled and unscaled time, frame
// count). The world advances it once per frame; code reads it through the static facade.
// Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds the current frame advanced game time (scaled); inside a fixed step, the fixed step.
  static float DeltaTime();
  // Unscaled seconds of the current frame.
  static float UnscaledDeltaTime();
  // Filtered frame time: smooth += (deltaTime - smooth) * 0.2 each frame, starting at the first
  // frame's time; clamped to maximumDeltaTime. Movement code uses it to hide frame spikes.
  static float SmoothDeltaTime();
  // Fixed step length in seconds (0.02 by default).
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  // Seconds of game time since start (scaled); inside a fixed step, the fixed-step time.
  static float CurrentTime();
  static float UnscaledTime();
  // Game time at the start of the current fixed step.
  static float FixedTime();
  static float TimeScale();
  // Scales game time; 0 pauses fixed steps and scaled waits. Negative values are clamped to 0.
  static void SetTimeScale(float scale);
  // Frames started since the world was created (the first frame is 1).
  static int FrameCount();
  // Longest frame the clock accepts (seconds); longer frames are clamped.
  static float MaximumDeltaTime();
  // True while fixed-step hooks and physics run.
  static bool InFixedTimeStep();
};

// The state behind the facade; owned by the world.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  float timeScale = 1;
  int frameCount = 0;
  float maximumDeltaTime = 1.0f / 3.0f;
  bool inFixedStep = false;
  double fixedAccumulator = 0;

  // Starts a frame that lasted `unscaledSeconds`; returns the number of fixed steps it asks for.
  int BeginFrame(float unscaledSeconds);
};

// Installs the state read by the static facade (the world does this).
void SetCurrentTimeState(TimeState* state);
[[nodiscard]] TimeState& CurrentTimeState();

}  // namespace engine
