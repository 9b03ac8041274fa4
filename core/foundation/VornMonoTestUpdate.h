// VornMonoTestUpdate: the smallest managed behaviour, counting its per-frame calls; a check
// that the managed loop runs. Depends on VornMonoBehavior. Main thread only.
#pragma once

#include "core/foundation/VornMonoBehavior.h"

namespace vorn {

class VornMonoTestUpdate : public VornMonoBehavior<VornMonoTestUpdate>, public IVornMonoBehaviorUpdate {
 public:
  // Calls received.
  int i = 0;
  // The loop's per-frame call.
  void VornUpdate() override { ++i; }
  // The same count by hand; nothing calls it.
  void Do() { ++i; }
};

}  // namespace vorn
