// ListenerInput: direction publication. Depends on engine/core Event. Main thread only.
#include "game/ui/ListenerInput.h"

namespace game {

void ListenerInput::SetDirection(engine::Vec3 direction) {
  _direction = direction;
  _handleUpdateDirection.Invoke(direction);
}

}  // namespace game
