// VornRootForSingletons: the one persistent object "[VOrn] Singletons" under which the
// framework hangs the singletons it creates at start-up. Depends on engine/core objects.
// Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace vorn {

class VornRootForSingletons {
 public:
  static constexpr const char* kName = "[VOrn] Singletons";

  // Creates the root object once (again only when the stored one is no longer alive).
  static void Initialize();
  // The root's transform, or null before Initialize.
  [[nodiscard]] static engine::Transform* Instance();
  // Set by Initialize when it creates the root; never cleared during a run.
  [[nodiscard]] static bool HasInstance();
  // Forgets the root and the flag (tests run many worlds in one process).
  static void ResetForTests();
};

}  // namespace vorn
