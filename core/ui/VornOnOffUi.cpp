// VornOnOffUi: showing one of two objects. Depends on engine/core. Main thread only.
#include "core/ui/VornOnOffUi.h"

namespace vorn {

void VornOnOffUi::OnOff(bool isOn) {
  if (engine::GameObject* onObject = on.Get()) onObject->SetActive(isOn);
  if (engine::GameObject* offObject = off.Get()) offObject->SetActive(!isOn);
}

}  // namespace vorn
