// VornElementUserSetup: one row of the user settings menu — the option's name and a sprite
// toggle whose clicks save the option and raise its StateChange. The row listens to its
// toggle only while enabled. Depends on VornUiToggle, VornUserGameSettingsSo and engine/ui
// Text. Main thread only.
#pragma once

#include <memory>

#include "core/settings/VornUserGameSettingsSo.h"
#include "core/ui/VornUiToggle.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace vorn {

class VornElementUserSetup : public engine::Behaviour {
 public:
  // The label and the toggle (designer values).
  engine::Ref<engine::ui::Text> nameSetup;
  engine::Ref<VornUiToggle> toggle;
  // The option shown; null until InitElement.
  std::shared_ptr<VornUserGameSetup> currentSetup;

  // Shows the option (label, toggle state) and binds the toggle to it.
  void InitElement(std::shared_ptr<VornUserGameSetup> setup);

  // Re-binds the toggle to the option shown.
  void OnEnable() override;
  // Removes every listener code added to the toggle.
  void OnDisable() override;
};

}  // namespace vorn
