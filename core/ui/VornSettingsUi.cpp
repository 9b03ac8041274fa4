// VornSettingsUi: building the menu rows. Depends on engine/core Templates. Main thread only.
#include "core/ui/VornSettingsUi.h"

namespace vorn {

void VornSettingsUi::LoadListSetup() {
  if (!VornUsesGameSettings::HasInstance()) return;
  VornUsesGameSettings* settings = VornUsesGameSettings::Instance();
  for (size_t i = 0; i < settings->SetupCount(); ++i) CreateElement(settings->Setup(i));
}

void VornSettingsUi::CreateElement(std::shared_ptr<VornUserGameSetup> setup) {
  auto& row = engine::InstantiateAs<VornElementUserSetup>(prefabSetupElement, contentMenuSetup.Get());
  row.InitElement(std::move(setup));
}

}  // namespace vorn
