// TurretPoint: marks a turret mount on a rail car; the car keeps the list of its mounts and the
// upgrade manager places turrets on the free ones. Depends on engine/core Component.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace game {

// A mount point; its transform is where a turret sits.
class TurretPoint : public engine::Component {};

}  // namespace game
