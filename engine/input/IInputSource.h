// IInputSource: where the input system gets device changes from — a window backend's event
// queue, or a script for tests and the autoplayer. Called by the input system on the main
// thread at the start of every frame.
#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class IInputSource {
 public:
  virtual ~IInputSource() = default;
  // Appends the changes that happened since the last poll, oldest first.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace engine
