// VornStatics: the reset hooks of the framework's static state (singleton slots, loader
// lists), so that tests can run many worlds in one process. Main thread only.
// Depends on nothing; every static holder registers its reset once, on first use.
#pragma once

#include <functional>

namespace vorn {

class VornStatics {
 public:
  // Adds a reset action; run by ResetForTests in registration order.
  static void RegisterReset(std::function<void()> reset);
  // Puts every registered static holder back to its state at start of the process.
  static void ResetForTests();
};

}  // namespace vorn
