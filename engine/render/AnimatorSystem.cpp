// AnimatorSystem: the per-frame walk over a snapshot (event handlers may disable animators
// or deactivate objects). Depends on Animator, engine/core Time and Log. Main thread only.
#include "engine/render/AnimatorSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"

namespace engine {

void AnimatorSystem::Register(Animator& animator) {
  if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) { std::erase(_animators, &animator); }

void AnimatorSystem::OnUpdate() {
  std::vector<Ref<Animator>> snapshot(_animators.begin(), _animators.end());
  const float dt = Time::DeltaTime();
  for (const auto& ref : snapshot) {
    Animator* a = ref.Get();
    if (a == nullptr || !a->IsActiveAndEnabled()) continue;
    try {
      a->Advance(dt);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace engine
