// VornDestroyOnStart: removes its own object as soon as it is enabled (designer markers for
// objects that exist only in the editor's layout). Depends on engine/core. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace vorn {

class VornDestroyOnStart : public engine::Behaviour {
 public:
  // Queues the own object for destruction (deferred to the end of the frame).
  void OnEnable() override;
};

}  // namespace vorn
