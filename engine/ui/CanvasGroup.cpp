// CanvasGroup: combining group states. Depends on engine/core GameObject. Main thread only.
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float v) { _alpha = std::clamp(v, 0.0f, 1.0f); }

GroupState CanvasGroup::Apply(const GroupState& above) const {
  const GroupState base = _ignoreParentGroups ? GroupState{} : above;
  return {base.alpha * _alpha, base.interactable && _interactable, base.blocksRaycasts && _blocksRaycasts};
}

GroupState CanvasGroup::StateAt(const GameObject& object) {
  // Walk up to the nearest group that ignores its parents, then combine downwards.
  std::vector<const CanvasGroup*> chain;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
    bool stop = false;
    for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->IsActiveAndEnabled()) continue;
      chain.push_back(g);
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) break;
  }
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = (*it)->Apply(state);
  return state;
}

}  // namespace engine::ui
