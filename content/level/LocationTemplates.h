// Location templates: three levels of ground tiles along +z with a rail, start and end markers
// and zombie spawn points beside the rail. Depends on game/world (Location, LocationTile,
// PointSpawnEnemy, PointLevel) and engine templates. Main thread only; register once at start,
// before any of them is instantiated.
#pragma once

namespace content {

// Registers "Location1", "Location2" and "Location3".
void RegisterLocationTemplates();

}  // namespace content
