// The floating money texts of the level: the "MoneyText" template (a gold "+N $" on a dark plate
// that rises over the point it was shown at and then hides itself, handing itself back to its
// pool) and the world message manager with its pool on a canvas under the HUD. Depends on
// game/economy WorldMessageManager, MoneyUiPool and MoneyObjectUi and engine/ui. Main thread
// only.
#pragma once

namespace game {
class WorldMessageManager;
}  // namespace game

namespace content {

// Seconds a shown money text rises before it hides itself.
inline constexpr float kMoneyTextLife = 1.0f;

// Registers "MoneyText".
void RegisterFloatingTextTemplates();
// Builds the canvas, the text pool and the manager (one text per paid coin) into the active
// scene; "MoneyText" must be registered.
game::WorldMessageManager& BuildWorldMessages();

}  // namespace content
