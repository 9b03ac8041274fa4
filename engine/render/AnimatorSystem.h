// AnimatorSystem: advances every enabled animator on an active object once per frame in the
// update phase, by the frame's game time. Depends on engine/core WorldSystem. Main thread only.
#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;

class AnimatorSystem : public WorldSystem {
 public:
  void OnUpdate() override;
  // Called by animators in OnEnable / OnDisable.
  void Register(Animator& animator);
  void Unregister(Animator& animator);

 private:
  std::vector<Animator*> _animators;
};

}  // namespace engine
