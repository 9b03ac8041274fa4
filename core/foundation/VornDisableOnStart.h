// VornDisableOnStart: switches its own object off before its first frame, so designers can
// keep a window visible in the layout yet have it start hidden. Depends on engine/core.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace vorn {

class VornDisableOnStart : public engine::Behaviour {
 public:
  // Deactivates the own object.
  void Start() override;
};

}  // namespace vorn
