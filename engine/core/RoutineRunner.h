// RoutineRunner: the world's scheduler of component routines. Resumes each routine at the
// point of the frame its last instruction asked for; stops routines whose owner was
// deactivated or destroyed. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;

class RoutineRunner {
 public:
  RoutineRunner();
  ~RoutineRunner();

  // Starts a routine owned by the component and runs its first step before returning.
  // A routine on an inactive object is not started: an error is logged and the handle is done.
  Coroutine Start(Component& owner, Routine routine);
  // Stops a routine; harmless when it already ended.
  void Stop(const Coroutine& routine);
  // Stops every routine of the component.
  void StopAll(const Component& owner);
  // Stops every routine owned by a component of the object.
  void StopAllOf(const GameObject& object);

  // Frame points.
  void ResumeFixed();
  void ResumeUpdate();
  void ResumeEndOfFrame();

  // Running routines (for tests and diagnostics).
  [[nodiscard]] size_t Count() const;

 private:
  struct Running;
  enum class Phase { Fixed, Update, EndOfFrame };
  void Resume(Phase phase);
  void Run(Running& r);
  void Sweep();

  std::vector<std::unique_ptr<Running>> _running;
  int _depth = 0;
};

}  // namespace engine
