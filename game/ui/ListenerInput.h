// ListenerInput: the hub through which the virtual joystick publishes its direction and is
// switched on and off. Plain class. Depends on engine/core Event. Main thread only.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Glm.h"

namespace game {

class ListenerInput {
 public:
  // Raised by EnableInput with the wanted on/off state.
  engine::Event<bool> StateChanged;

  // The last direction set (zero before the first).
  [[nodiscard]] engine::Vec3 Direction() const { return _direction; }
  // Stores the direction, then calls every direction listener with it.
  void SetDirection(engine::Vec3 direction);
  // Raises StateChanged with `enable`.
  void EnableInput(bool enable) { StateChanged.Invoke(enable); }

  // Adds a direction listener; the token removes it.
  engine::ListenerToken AddListener(std::function<void(engine::Vec3)> action) {
    return _handleUpdateDirection.Add(std::move(action));
  }
  // Removes the listener the token names; an absent one is ignored.
  void RemoveListener(const engine::ListenerToken& token) { _handleUpdateDirection.Remove(token); }

 private:
  engine::Event<engine::Vec3> _handleUpdateDirection;
  engine::Vec3 _direction{0.0f};
};

}  // namespace game
