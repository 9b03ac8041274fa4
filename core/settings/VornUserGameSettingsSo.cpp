// VornUserGameSetup: reading, saving and announcing one option. Depends on engine/core Prefs.
// Main thread only.
#include "core/settings/VornUserGameSettingsSo.h"

#include "engine/core/Prefs.h"

namespace vorn {

void VornUserGameSetup::InitSetup() {
  const bool value = engine::Prefs::GetBool(Id, true);
  state = value;
  engine::Prefs::SetBool(Id, value);
  StateChange.Invoke(value);
}

void VornUserGameSetup::SetState(bool states) {
  state = states;
  engine::Prefs::SetBool(Id, states);
  StateChange.Invoke(states);
}

}  // namespace vorn
