// The start-up's content: the splash scene "[Vorn]SplashScreen" (loader, splash camera,
// splash view and its status text), the level scene "Level", and the packet asset types.
// Depends on core/startup, core/ui and the engine's render and UI modules.
// Main thread only; call once per process before the first world boots.
#pragma once

#include <string_view>

namespace content {

// Name of the level scene listed in the settings asset's game scenes.
inline constexpr std::string_view kLevelScene = "Level";
// Name of the marker object the level scene holds.
inline constexpr std::string_view kLevelMarker = "LevelMarker";
// Name of the packet loader asset the splash loader uses.
inline constexpr std::string_view kPacketLoaderAsset = "Vorn/VornPacketLoader";

// Registers the packet asset types and the two scenes.
void RegisterStartupContent();

}  // namespace content
