// TurretPoint: mounting a turret on its point. Depends on Turret and engine/core Transform.
// Main thread only.
#include "game/combat/TurretPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/combat/Turret.h"

namespace game {

void TurretPoint::SetTurret(Turret& turret) {
  _currentTurret = engine::Ref<Turret>(&turret);
  engine::Transform& mount = turret.transform();
  mount.SetParent(&transform(), true);
  mount.SetLocalPosition({0.0f, 0.0f, 0.0f});
  mount.SetLocalRotation(_rotationTurret);
}

}  // namespace game
