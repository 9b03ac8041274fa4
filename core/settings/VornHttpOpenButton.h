// VornHttpOpenButton: a button that opens one of the framework's link addresses (site, store
// update pages, merchandise, social pages) in the desktop's handler — the remote settings'
// value for the link type, else the settings asset's own. Depends on VornGameSettingsCloud,
// engine/ui Button and engine/services. Main thread only.
#pragma once

#include "core/settings/VornGameSettingsSo.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace vorn {

class VornHttpOpenButton : public engine::Behaviour {
 public:
  // Which link the button opens; designer data.
  VornGameSettingsSo::UrlType type = VornGameSettingsSo::UrlType::Site;
  // The button whose click opens it; designer reference.
  engine::Ref<engine::ui::Button> button;

  // Listens to the button's click while enabled.
  void OnEnable() override;
  void OnDisable() override;

  // Opens the link of `type`.
  void OpenUrl();
};

}  // namespace vorn
