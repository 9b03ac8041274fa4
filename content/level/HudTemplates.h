// HudTemplates: the level's HUD canvas — the top panel (money with the icon the dollar icons
// fly to, "Level N"), the lobby window (the card list, the start button), the in-game window
// (the ride's progress bar), the level-complete window (its text and the continue button) and
// the virtual joystick, present but switched off — with the HUD bound to the game state.
// Depends on game/ui, game/economy, game/flow GameManager and engine/ui. Main thread only.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Canvas;
}  // namespace ui
}  // namespace engine

namespace game {
class DolllarSpawner;
class GameManager;
class JoystickVirtual;
class ListUpgradeUI;
class UIManager;
}  // namespace game

namespace content {

// The canvas is laid out for this square reference with width and height weighed equally, so a
// landscape 1280x720 and a portrait 720x1280 window both show it at the same scale, about
// 600 units on the short side, which everything fits into.
inline constexpr float kHudReferenceSide = 800.0f;

// What the HUD builder made. The start and continue buttons carry no flow binding: the game
// flow wires its own handlers to their onClick events.
struct Hud {
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<game::UIManager> uiManager;
  engine::Ref<engine::GameObject> windowLobby;
  engine::Ref<engine::GameObject> windowGame;
  engine::Ref<engine::GameObject> windowComplete;
  engine::Ref<engine::GameObject> topPanel;
  engine::Ref<engine::ui::Button> startButton;
  engine::Ref<engine::ui::Button> continueButton;
  // In the lobby window: opens the default UX's settings window (bound by the game flow).
  engine::Ref<engine::ui::Button> settingsButton;
  // The icon beside the money text: the dollar icons' flight target.
  engine::Ref<engine::Transform> moneyCounter;
  engine::Ref<game::JoystickVirtual> joystick;
  // Set by AddHudCardList.
  engine::Ref<game::ListUpgradeUI> cardList;
};

// Builds the HUD canvas into the active scene with the windows closed and binds the HUD's
// UpdateGameState to the manager's state event, so the next state published opens its windows.
Hud BuildHud(game::GameManager& gameManager);
// Places the shipped card list in the lobby window; purchases play their particle through
// `spawner` (none: no particle).
game::ListUpgradeUI& AddHudCardList(Hud& hud, game::DolllarSpawner* spawner);

}  // namespace content
