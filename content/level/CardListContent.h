// CardListContent: the upgrade-card view template ("CardUpgradeView": picture, icon, level and
// price texts, the can't-buy veil, a button bound to the purchase) and the card list of the
// three shipped cards, for the lobby window to place. Depends on game/economy (CardUI,
// ListUpgradeUI, CardUpgrade) and engine/ui. Main thread only.
#pragma once

#include <string_view>

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class DolllarSpawner;
class ListUpgradeUI;
}  // namespace game

namespace content {

inline constexpr std::string_view kCardViewTemplate = "CardUpgradeView";
// The shipped cards in display order: the turret card first and the rail-car card last, where
// the tutorial points.
inline constexpr std::string_view kShippedCards[] = {"Cards/CardBuyGun", "Cards/CardBuyHero", "Cards/CardBuyRailCar"};

// Registers the card view template.
void RegisterCardListTemplates();
// A row of the shipped cards under `parent` (a canvas or a window), centred near its bottom edge;
// the purchase particle plays through `spawner` (none: no particle).
game::ListUpgradeUI& BuildCardList(engine::Transform& parent, game::DolllarSpawner* spawner);

}  // namespace content
