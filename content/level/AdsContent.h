// AdsContent: the level's advertising object — the remote ad settings and the interstitial
// controller listening to the game manager. Depends on game/ads and game/flow. Main thread only.
#pragma once

namespace game {
class GameManager;
}

namespace content {

// The demo network's application key used while no configuration is known.
inline constexpr const char* kDefaultAdAppKey = "demo00001";

// Builds the "Ads" object of the level into the active scene, wired to the manager.
void BuildAds(game::GameManager& gameManager);

}  // namespace content
