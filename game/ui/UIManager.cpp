// UIManager: window switching and the HUD texts. Depends on PlayerData, GameEvent,
// ExtensionString, engine/ui and fmt. Main thread only.
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/PlayerData.h"
#include "game/flow/ExtensionString.h"
#include "game/flow/GameEvent.h"
#include "game/ui/JoystickVirtual.h"

namespace game {

// Shows the window that belongs to the current game state and writes money, level and progress
// into the HUD as events arrive. Enabling subscribes to the wallet and to the static GameEvent
// hub, and disabling takes the same listeners off again. Widgets and windows are held as handles
// that are tested before use, so an unset one is skipped. UpdateGameState works apart from those
// subscriptions and is driven by its caller.
void UIManager::OnEnable() {
  if (_playerData) {
    // Remembers which wallet was subscribed, because SetPlayerData may swap _playerData before
    // OnDisable has to remove the listener.
    _subscribedWallet = _playerData;
    _playerData->AddListenerUpdateMoney(*this, &UIManager::UpdateMoneyCount);
  }
  GameEvent::OnUpdateProgressLevel.Add(*this, &UIManager::GameEventOnOnUpdateProgressLevel);
  GameEvent::OnUpdateCurrentLevel.Add(*this, &UIManager::UpdateCurrentLevel);
  // The event reports only later changes, so the current level is written once by hand.
  UpdateCurrentLevel(GameEvent::CurrentGameLevel());
}

void UIManager::OnDisable() {
  if (_subscribedWallet) _subscribedWallet->OnUpdateMoney.Remove(*this, &UIManager::UpdateMoneyCount);
  _subscribedWallet.reset();
  GameEvent::OnUpdateProgressLevel.Remove(*this, &UIManager::GameEventOnOnUpdateProgressLevel);
  GameEvent::OnUpdateCurrentLevel.Remove(*this, &UIManager::UpdateCurrentLevel);
}

void UIManager::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

void UIManager::CloseWindow() {
  SetActive(_windowGame, false);
  SetActive(_windowLobby, false);
  SetActive(_windowComplete, false);
  SetActive(_topPanel, false);
}

void UIManager::UpdateGameState(GameState gameState) {
  // Closing first means each case lists only what it opens. Going from Game to BossFait therefore
  // switches the game window off and on again.
  CloseWindow();
  switch (gameState) {
    case GameState::Lobby:
      SetActive(_windowLobby, true);
      SetActive(_topPanel, true);
      return;
    case GameState::Game:
    case GameState::BossFait:
      SetActive(_windowGame, true);
      SetActive(_topPanel, true);
      return;
    // A failed level opens nothing: all windows and the top panel stay closed.
    case GameState::LevelFail:
      return;
    case GameState::LevelComplete:
      SetActive(_windowComplete, true);
      return;
  }
  throw std::out_of_range(fmt::format("gameState: {} is not a game state", static_cast<int>(gameState)));
}

void UIManager::UpdateMoneyCount(int count) {
  if (engine::ui::Text* text = _textCountMoney.Get()) text->SetText(ExtensionString::FormatNumber(count) + " $");
}

void UIManager::UpdateCurrentLevel(int level) {
  // The 0-based level shows 1-based; a level at the top of the int range must not overflow.
  const long long shown = static_cast<long long>(level) + 1;
  // Level 4 gives "Level 5" here and "LVL 5 \n COMPLETE" below; either text may be missing without
  // affecting the other.
  if (engine::ui::Text* text = _textCurrentLevelGame.Get()) text->SetText(fmt::format("Level {}", shown));
  if (engine::ui::Text* text = _textCurrentLevelWin.Get()) text->SetText(fmt::format("LVL {} \n COMPLETE", shown));
}

void UIManager::GameEventOnOnUpdateProgressLevel(float progress) {
  if (engine::ui::Image* image = _progressLevel.Get()) image->SetFillAmount(progress);
}

}  // namespace game
