// TurretData: the saved record of one turret — its kind, the numbered turret point it stands
// on and its level index. Shared (std::shared_ptr) between the upgrade manager's list and the
// turret built from it, so an upgrade is seen in the list without copying. Depends on
// engine/core Json and TurretType. Main thread only (the record is mutable and shared).
#pragma once

#include <string_view>
#include <tuple>

#include "engine/core/Json.h"
#include "game/combat/TurretType.h"

namespace game {

struct TurretData {
  // The turret's kind.
  TurretType turretType = TurretType::HumanTurret;
  // Number of the turret point the turret stands on (the upgrade manager's numbering).
  int idPoint = 0;
  // Index of the turret's current level in its level list; 0 for a new turret.
  int Level = 0;

  friend bool operator==(const TurretData&, const TurretData&) = default;
};

}  // namespace game

template <>
struct engine::Fields<game::TurretData> {
  using S = game::TurretData;
  static constexpr std::string_view Name = "TurretData";
  static constexpr auto List =
      std::make_tuple(engine::Field("turretType", &S::turretType), engine::Field("idPoint", &S::idPoint),
                      engine::Field("Level", &S::Level));
};
