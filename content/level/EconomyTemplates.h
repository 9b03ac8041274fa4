// The "Coin", "DollarIcon" and "DollarParticle" templates: the pooled golden coin a dead zombie
// drops, the screen-space dollar icon that flies to the money counter and the burst played
// where it arrives. Depends on the game's economy components and the engine. Main thread only.
#pragma once

namespace content {

// Registers "Coin", "DollarIcon" and "DollarParticle".
void RegisterEconomyTemplates();

}  // namespace content
