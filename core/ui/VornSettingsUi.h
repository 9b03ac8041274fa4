// VornSettingsUi: the user settings menu — one row per option of the user-settings
// singleton, built before the menu's first frame. Depends on VornUsesGameSettings and
// VornElementUserSetup. Main thread only.
#pragma once

#include "core/settings/VornUsesGameSettings.h"
#include "core/ui/VornElementUserSetup.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace vorn {

class VornSettingsUi : public engine::Behaviour {
 public:
  // The row template (its root carries a VornElementUserSetup) and the rows' parent.
  engine::TemplateRef prefabSetupElement;
  engine::Ref<engine::Transform> contentMenuSetup;

  // A row per option in list order; nothing while the user-settings singleton does not exist.
  void LoadListSetup();
  // Builds one row under contentMenuSetup and shows the option in it.
  void CreateElement(std::shared_ptr<VornUserGameSetup> setup);

  void Start() override { LoadListSetup(); }
};

}  // namespace vorn
