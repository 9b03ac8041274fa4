// UIManager: the level's screen overlay. It opens the lobby, in-game or level-complete window
// for the game state it is given, and keeps the top panel's money and level texts and the
// ride's progress bar up to date from the wallet and the game's event hub. Depends on
// PlayerData, GameEvent, ExtensionString, GameState and engine/ui. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameState.h"
#include "game/ui/JoystickVirtual.h"

namespace game {

class PlayerData;

class UIManager : public engine::Behaviour {
 public:
  // Scene data, set before the object is activated (main thread only).
  void SetJoystick(JoystickVirtual* joystick) { _joystick = engine::Ref<JoystickVirtual>(joystick); }
  void SetMainCanvas(engine::ui::RectTransform* canvas) { _canvas = engine::Ref<engine::ui::RectTransform>(canvas); }
  void SetPlayerData(std::shared_ptr<PlayerData> playerData) { _playerData = std::move(playerData); }
  void SetWindowLobby(engine::GameObject* window) { _windowLobby = engine::Ref<engine::GameObject>(window); }
  void SetWindowGame(engine::GameObject* window) { _windowGame = engine::Ref<engine::GameObject>(window); }
  void SetWindowComplete(engine::GameObject* window) { _windowComplete = engine::Ref<engine::GameObject>(window); }
  void SetTopPanel(engine::GameObject* panel) { _topPanel = engine::Ref<engine::GameObject>(panel); }
  void SetProgressLevel(engine::ui::Image* image) { _progressLevel = engine::Ref<engine::ui::Image>(image); }
  void SetTextCountMoney(engine::ui::Text* text) { _textCountMoney = engine::Ref<engine::ui::Text>(text); }
  void SetTextCurrentLevelGame(engine::ui::Text* text) { _textCurrentLevelGame = engine::Ref<engine::ui::Text>(text); }
  void SetTextCurrentLevelWin(engine::ui::Text* text) { _textCurrentLevelWin = engine::Ref<engine::ui::Text>(text); }

  // The virtual joystick (the HUD itself does not use it), or null.
  [[nodiscard]] JoystickVirtual* Joystick() const { return _joystick.Get(); }
  // The main canvas, or null.
  [[nodiscard]] engine::ui::RectTransform* MainCanvas() const { return _canvas.Get(); }

  // Bound in the scene to the game manager's state event: closes every window, then opens those
  // of the state. A value outside the enumeration leaves them closed and is an out-of-range
  // error naming "gameState".
  void UpdateGameState(GameState gameState);
  // Deactivates the in-game, lobby and complete windows and the top panel, in that order.
  void CloseWindow();
  // Money text: the compact number followed by " $".
  void UpdateMoneyCount(int count);
  // "Level N" and "LVL N \n COMPLETE" with N the 1-based number of the 0-based level.
  void UpdateCurrentLevel(int level);
  // The progress bar's fill (the image clamps to 0..1).
  void GameEventOnOnUpdateProgressLevel(float progress);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

  engine::Ref<JoystickVirtual> _joystick;
  engine::Ref<engine::ui::RectTransform> _canvas;
  std::shared_ptr<PlayerData> _playerData;
  engine::Ref<engine::GameObject> _windowLobby;
  engine::Ref<engine::GameObject> _windowGame;
  engine::Ref<engine::GameObject> _windowComplete;
  engine::Ref<engine::GameObject> _topPanel;
  engine::Ref<engine::ui::Image> _progressLevel;
  engine::Ref<engine::ui::Text> _textCountMoney;
  engine::Ref<engine::ui::Text> _textCurrentLevelGame;
  engine::Ref<engine::ui::Text> _textCurrentLevelWin;
  // The wallet the money listener was added to (it may be replaced while disabled).
  std::shared_ptr<PlayerData> _subscribedWallet;
};

}  // namespace game
