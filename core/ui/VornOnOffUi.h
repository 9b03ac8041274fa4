// VornOnOffUi: an on/off pair of objects — one shown while the other is hidden.
// Depends on engine/core GameObject. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace vorn {

class VornOnOffUi : public engine::Behaviour {
 public:
  // The objects shown for on and for off (designer values).
  engine::Ref<engine::GameObject> on;
  engine::Ref<engine::GameObject> off;

  // True shows `on` and hides `off`; false the reverse. A missing object is skipped.
  void OnOff(bool isOn);
};

}  // namespace vorn
