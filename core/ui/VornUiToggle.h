// VornUiToggle: a sprite toggle — its image shows the on or off sprite and handleState is
// raised with each new state before it is stored. Depends on engine/ui and the framework's
// bindable events. Main thread only.
#pragma once

#include <memory>

#include "core/ui/VornEventHandle.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace vorn {

class VornUiToggle : public engine::Behaviour {
 public:
  // The image that shows the state's sprite, and the two sprites (designer values).
  engine::Ref<engine::ui::Image> imageController;
  std::shared_ptr<engine::ui::Sprite> onToggle;
  std::shared_ptr<engine::ui::Sprite> offToggle;
  // Raised with the new state.
  VornEventHandleBool handleState;

  // The state.
  [[nodiscard]] bool StateToggle() const { return stateToggle; }
  // Raises handleState, then stores the state, then shows its sprite.
  void SetStateToggle(bool value);
  // Flips the state (bound to the toggle's button).
  void Click() { SetStateToggle(!stateToggle); }

  // The state (designer value at start).
  bool stateToggle = false;
};

}  // namespace vorn
