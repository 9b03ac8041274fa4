// ITouchPositionSource: where the framework reads the player's current touch position. The
// game implements it (its touch-input wrapper reads the touch action of its input map), so the
// framework never depends on the game. Any thread the implementation allows; the framework
// calls it on the main thread.
#pragma once

#include <glm/vec2.hpp>

namespace vorn {

class ITouchPositionSource {
 public:
  virtual ~ITouchPositionSource() = default;
  // The current touch position in screen pixels (origin bottom-left).
  [[nodiscard]] virtual glm::vec2 TouchPosition() const = 0;
};

}  // namespace vorn
