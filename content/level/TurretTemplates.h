// Turret templates: the hero turret ("TurretHero") and the gun turret ("TurretGun"), each with
// three levels a player can tell apart, muzzles, a bullet pool and a shot sound per level, the
// upgrade animation whose closing event ends the upgrade pause, and the purchase and upgrade
// bursts. Depends on game/combat turrets, engine/render and the level's bullet templates.
// Main thread only.
//
// The upgrade manager places a turret with
//   engine::InstantiateAs<game::Turret>(content::TurretTemplate(record->turretType))
// and then Turret::SetData(record) and TurretPoint::SetTurret (see game/combat/Turret.h).
#pragma once

#include <string_view>

#include "engine/core/Templates.h"
#include "game/combat/TurretType.h"

namespace content {

inline constexpr std::string_view kHeroTurretTemplate = "TurretHero";
inline constexpr std::string_view kGunTurretTemplate = "TurretGun";
// Levels of each shipped turret template.
inline constexpr int kTurretTemplateLevels = 3;

// The template of a turret kind; std::out_of_range naming "turretType" for another value.
[[nodiscard]] engine::TemplateRef TurretTemplate(game::TurretType turretType);

// Registers both turret templates (the "Bullet" and "Rocket" templates must be registered too).
void RegisterTurretTemplates();

}  // namespace content
