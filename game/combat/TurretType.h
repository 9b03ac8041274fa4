// TurretType: the kinds of turret, of turret point and of saved turret record. Plain
// enumeration. Depends on nothing. Any thread.
#pragma once

namespace game {

// Saved as its integer in "JV_TurretsData"; the values never change.
enum class TurretType { HumanTurret = 0, GunTurret = 1 };

// Number of kinds, for tables indexed by kind.
inline constexpr int kTurretTypeCount = 2;

}  // namespace game
