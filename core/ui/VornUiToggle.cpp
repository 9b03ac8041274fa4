// VornUiToggle: state, event and sprite. Depends on engine/ui. Main thread only.
#include "core/ui/VornUiToggle.h"

namespace vorn {

void VornUiToggle::SetStateToggle(bool value) {
  handleState.Invoke(value);
  stateToggle = value;
  if (engine::ui::Image* image = imageController.Get()) image->SetSprite(value ? onToggle : offToggle);
}

}  // namespace vorn
