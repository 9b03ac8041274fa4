// VornShowHideCanvasGroup: instant show and hide of the canvas group on its object. Show and
// Hide report a duration (250 by default, no unit) only when the state really changed
// without force, for callers that want to wait before going on. Depends on engine/ui
// CanvasGroup. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace vorn {

class VornShowHideCanvasGroup : public engine::Behaviour {
 public:
  // Reported by a showing Show / a hiding Hide (designer values).
  int showSpeed = 250;
  int hideSpeed = 250;

  // Shows the group: showSpeed when it went from hidden to shown without force, else 0.
  int Show(bool force);
  // Hides the group: hideSpeed when it went from shown to hidden without force, else 0.
  int Hide(bool force);
  // Interactable, blocking pointer rays, opaque.
  void ShowEnd();
  // Not interactable, letting pointer rays through, transparent.
  void HideEnd();
  // True while shown.
  [[nodiscard]] bool Shown() const { return _shown; }

  // Creation: takes the canvas group and starts hidden, whatever its designer values.
  void Awake() override;

 private:
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _shown = false;
};

}  // namespace vorn
