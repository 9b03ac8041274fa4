// VornShowHideCanvasGroup: the shown flag and the canvas group's three switches.
// Depends on engine/ui and engine/core Log. Main thread only.
#include "core/ui/VornShowHideCanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vorn {

// Flips a canvas group at once, while the _shown flag decides which duration the caller gets back.
// Awake must run first, because ShowEnd and HideEnd do nothing until it has stored the group.
void VornShowHideCanvasGroup::Awake() {
  engine::Log::Info("Awake UI canvas");
  _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
  HideEnd();
  _shown = false;
}

int VornShowHideCanvasGroup::Show(bool force) {
  // Force skips the flag test and applies the switches again, which brings group and flag back in
  // step after a direct call to ShowEnd or HideEnd, since those leave _shown alone.
  if (force) {
    ShowEnd();
    _shown = true;
    return 0;
  }
  if (_shown) return 0;
  _shown = true;
  ShowEnd();
  return showSpeed;
}

int VornShowHideCanvasGroup::Hide(bool force) {
  if (force) {
    HideEnd();
    _shown = false;
    return 0;
  }
  if (!_shown) return 0;
  _shown = false;
  HideEnd();
  return hideSpeed;
}

void VornShowHideCanvasGroup::ShowEnd() {
  engine::ui::CanvasGroup* group = _canvasGroup.Get();
  if (group == nullptr) return;
  group->SetInteractable(true);
  group->SetBlocksRaycasts(true);
  group->SetAlpha(1.0f);
}

void VornShowHideCanvasGroup::HideEnd() {
  engine::ui::CanvasGroup* group = _canvasGroup.Get();
  if (group == nullptr) return;
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
  group->SetAlpha(0.0f);
}

}  // namespace vorn
