// VornTimer: creating, replacing and removing the countdown object. Depends on engine/core
// objects and world. Main thread only.
#include "kits/timer/VornTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vorn {

VornTimer::~VornTimer() {
  if (engine::World::HasCurrent()) DropTimer();
}

void VornTimer::StartTimer(int seconds) {
  _enabledTimer = true;
  DropTimer();
  engine::GameObject& object = engine::GameObject::Create("Timer");
  VornObjectTImer& timer = object.AddComponent<VornObjectTImer>();
  _tImer = engine::Ref<VornObjectTImer>(&timer);
  timer.Init(seconds, [this](VornObjectTImer& t) {
    t.handleStartTimer.Add([this] { OnStartTimer(); });
    t.handleCompleteTimer.Add([this] { OnEndTimer(); });
    t.handleTick.Add([this](DateTime time) { OnTickTimer(time); });
  });
}

void VornTimer::StopTimer() {
  _enabledTimer = false;
  DropTimer();
}

void VornTimer::DropTimer() {
  VornObjectTImer* timer = _tImer.Get();
  _tImer = {};
  if (timer == nullptr) return;
  // Destroy waits for the end of the frame; disabling now stops the countdown and drops its
  // listeners at once, so a tick due later in this frame never reaches the wrapper.
  timer->SetEnabled(false);
  timer->Destroy();
}

}  // namespace vorn
