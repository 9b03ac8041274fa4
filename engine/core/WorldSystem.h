// WorldSystem: a facility of an engine module (physics, animation, rendering, audio, input)
// that the world calls at fixed points of every frame. Modules create theirs on first use
// with World::System<T>(). Main thread only.
#pragma once

namespace engine {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Start of the frame: read devices, fill input state.
  virtual void OnInput() {}
  // Inside each fixed step, after the fixed-step hooks: simulate, then deliver contacts.
  virtual void OnFixedStep() {}
  // After the per-frame hooks, before routines resume (animators, particles).
  virtual void OnUpdate() {}
  // After the late hooks (camera rigs, audio mixing).
  virtual void OnLateUpdate() {}
  // Draw the frame.
  virtual void OnRender() {}
  // After end-of-frame waits and deferred destroys.
  virtual void OnFrameEnd() {}
  // Application pause (focus lost) or resume.
  virtual void OnApplicationPause(bool /*paused*/) {}
};

}  // namespace engine
