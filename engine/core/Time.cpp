// The static time facade over the current world's TimeState. Main thread only.
#include "engine/core/Time.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {
TimeState gDefaultState;
TimeState* gState = &gDefaultState;
}  // namespace

void SetCurrentTimeState(TimeState* state) { gState = state != nullptr ? state : &gDefaultState; }
TimeState& CurrentTimeState() { return *gState; }

int TimeState::BeginFrame(float unscaledSeconds) {
  unscaledSeconds = std::clamp(unscaledSeconds, 0.0f, maximumDeltaTime);
  ++frameCount;
  unscaledDeltaTime = unscaledSeconds;
  unscaledTime += unscaledSeconds;
  deltaTime = unscaledSeconds * timeScale;
  time += deltaTime;
  // Clamped after filtering: a time scale above 1 makes deltaTime itself exceed the maximum.
  smoothDeltaTime =
      std::min(frameCount == 1 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f, maximumDeltaTime);
  fixedAccumulator += deltaTime;
  int steps = 0;
  // A small epsilon keeps a frame of exactly N fixed steps from losing one to rounding.
  while (fixedDeltaTime > 0 && fixedAccumulator + 1e-7 >= fixedDeltaTime) {
    fixedAccumulator -= fixedDeltaTime;
    ++steps;
  }
  if (fixedAccumulator < 0) fixedAccumulator = 0;
  return steps;
}

float Time::DeltaTime() { return gState->inFixedStep ? gState->fixedDeltaTime : gState->deltaTime; }
float Time::UnscaledDeltaTime() { return gState->unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return gState->smoothDeltaTime; }
float Time::FixedDeltaTime() { return gState->fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  if (!(seconds > 0)) throw std::out_of_range("fixedDeltaTime must be positive");
  gState->fixedDeltaTime = seconds;
}
float Time::CurrentTime() { return static_cast<float>(gState->inFixedStep ? gState->fixedTime : gState->time); }
float Time::UnscaledTime() { return static_cast<float>(gState->unscaledTime); }
float Time::FixedTime() { return static_cast<float>(gState->fixedTime); }
float Time::TimeScale() { return gState->timeScale; }
void Time::SetTimeScale(float scale) { gState->timeScale = std::max(0.0f, scale); }
int Time::FrameCount() { return gState->frameCount; }
float Time::MaximumDeltaTime() { return gState->maximumDeltaTime; }
bool Time::InFixedTimeStep() { return gState->inFixedStep; }

}  // namespace engine
