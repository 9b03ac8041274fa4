// TurretPoint: a turret mount on a rail car — the kind of turret it takes, the rotation it
// gives a mounted turret, the turret mounted on it and its number in the upgrade manager's
// list of points. Depends on Turret, TurretType and engine/core. Main thread only.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/combat/TurretType.h"

namespace game {

class Turret;

class TurretPoint : public engine::Component {
 public:
  // The kind of turret this point takes.
  [[nodiscard]] TurretType CurrentType() const { return _currentType; }
  // The mounted turret, or null (also once its object is gone).
  [[nodiscard]] Turret* CurrentTurret() const { return _currentTurret.Get(); }
  // The point's number, set by the upgrade manager to its index in its list of points.
  [[nodiscard]] int ID() const { return _id; }
  void SetId(int id) { _id = id; }
  // True when no turret is mounted or the mounted turret's object no longer exists.
  [[nodiscard]] bool HaveFree() const { return !_currentTurret; }
  // Mounts the turret: parents its object under the point, at the point's origin, turned by
  // the point's turret rotation.
  void SetTurret(Turret& turret);

  // --- designer data ---
  void SetCurrentType(TurretType type) { _currentType = type; }
  // Local rotation given to a mounted turret.
  void SetRotationTurret(const glm::quat& rotation) { _rotationTurret = rotation; }
  [[nodiscard]] const glm::quat& RotationTurret() const { return _rotationTurret; }

 private:
  glm::quat _rotationTurret{1.0f, 0.0f, 0.0f, 0.0f};
  TurretType _currentType = TurretType::HumanTurret;
  engine::Ref<Turret> _currentTurret;
  int _id = 0;
};

}  // namespace game
