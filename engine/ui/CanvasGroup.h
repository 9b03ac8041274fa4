// CanvasGroup: alpha, interactivity and raycast blocking for a whole subtree of UI. Groups
// combine down the hierarchy — alphas multiply, a non-interactable or non-blocking group
// switches that off below it — until a group that ignores its parents.
// Depends on engine/core Behaviour. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// What the groups above (and on) an object add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
 public:
  // Opacity 0..1 (clamped).
  [[nodiscard]] float alpha() const { return _alpha; }
  void SetAlpha(float v);
  [[nodiscard]] bool interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  // False lets pointer hits pass through the subtree's graphics.
  [[nodiscard]] bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
  // True stops the groups above from applying to this subtree.
  [[nodiscard]] bool ignoreParentGroups() const { return _ignoreParentGroups; }
  void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

  // Combines this group into the state of the groups above it.
  [[nodiscard]] GroupState Apply(const GroupState& above) const;
  // The combined state at an object: its enabled groups and those of its ancestors.
  [[nodiscard]] static GroupState StateAt(const GameObject& object);

 private:
  float _alpha = 1.0f;
  bool _interactable = true;
  bool _blocksRaycasts = true;
  bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
