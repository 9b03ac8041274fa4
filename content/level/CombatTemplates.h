// The "Bullet", "Rocket" and "RocketExplosionEffect" templates: the two pooled shots (bright
// trigger spheres on the bullet layer) and the pooled burst shown where a rocket hits.
// Depends on the game's combat components and the engine. Main thread only.
#pragma once

namespace content {

// Registers "Bullet", "Rocket" and "RocketExplosionEffect".
void RegisterCombatTemplates();

}  // namespace content
