// VornElementUserSetup: binding a menu row to its option. Depends on engine/core Log.
// Main thread only.
#include "core/ui/VornElementUserSetup.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace vorn {

// Ties a menu row to one option: InitElement shows the option's name and state, keeps the option
// and passes the toggle's changes to its SetState. OnDisable cuts that link, and OnEnable restores
// it from the kept option.
void VornElementUserSetup::InitElement(std::shared_ptr<VornUserGameSetup> setup) {
  if (!setup) return;
  if (engine::ui::Text* label = nameSetup.Get()) label->SetText(setup->Name);
  VornUiToggle* rowToggle = toggle.Get();
  // Done before the listener is added below, so showing the stored state does not pass through
  // that new link.
  if (rowToggle != nullptr) rowToggle->SetStateToggle(setup->State());
  engine::Log::Info(fmt::format("Кнопка настроек получачила значение {}", setup->State() ? "True" : "False"));
  currentSetup = std::move(setup);
  if (rowToggle != nullptr) rowToggle->handleState.AddListener(*currentSetup, &VornUserGameSetup::SetState);
}

void VornElementUserSetup::OnEnable() {
  VornUiToggle* rowToggle = toggle.Get();
  if (currentSetup && rowToggle != nullptr)
    rowToggle->handleState.AddListener(*currentSetup, &VornUserGameSetup::SetState);
}

void VornElementUserSetup::OnDisable() {
  if (VornUiToggle* rowToggle = toggle.Get()) rowToggle->handleState.RemoveAllListeners();
}

}  // namespace vorn
