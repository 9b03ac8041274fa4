// Autoplayer: a scripted player for demos, tests and benchmarks. It clicks the HUD's buttons
// through the input system's scripted source, where a player sees them: in the lobby it follows
// the tutorial's hand while it shows, else buys the cheapest card the wallet pays for (a few per
// lobby at most), then presses start; on the level-complete window it presses continue once no
// advertisement covers the game. Depends on the level world's HUD, game/flow, game/economy,
// engine/input and engine/services. Main thread only.
#pragma once

#include <memory>
#include <set>

#include "content/level/LevelWorld.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/GameState.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {
class CardUI;
class CardUpgrade;
class PlayerData;
}  // namespace game

namespace content {

class Autoplayer : public engine::Behaviour {
 public:
  // Card clicks per lobby before the start button, and of those the ones not pointed at by the
  // tutorial's hand: one, so money is left for what the tutorial asks next. A card that refused
  // its purchase does not count: the choice goes to the next card the wallet pays for.
  static constexpr int kMaxCardClicksPerLobby = 3;
  static constexpr int kMaxOwnChoicesPerLobby = 1;
  // Seconds of game time between two clicks, and after a window opens: windows settle and a
  // screenshot or a watcher sees each step.
  static constexpr float kThinkTime = 0.5f;

  // The world whose HUD it clicks; the hand is the tutorial's pointer (may be null).
  void SetWorld(const LevelWorld& world, engine::ui::RectTransform* hand);
  // Clicks so far, for tests.
  [[nodiscard]] int Clicks() const { return _clicks; }

 protected:
  void Update() override;

 private:
  void ActInLobby();
  // The card view the hand points at, when the hand shows.
  [[nodiscard]] game::CardUI* CardUnderHand() const;
  // The cheapest card below its maximum that the wallet covers and that was not refused here.
  [[nodiscard]] game::CardUI* CheapestAffordable() const;
  [[nodiscard]] bool Affordable(const game::CardUI& view) const;
  void ClickCard(game::CardUI& view);
  void Click(const engine::GameObject& target);
  [[nodiscard]] static bool AdCovers();
  // Debug log of what the player sees of the state's window and the top panel: every shown
  // image and text with its screen rectangle and colour (screenshot checks read it).
  void LogWhatIsSeen(game::GameState state) const;

  LevelWorld _world;
  engine::Ref<engine::ui::RectTransform> _hand;
  std::shared_ptr<game::PlayerData> _wallet;
  game::GameState _seenState = game::GameState::LevelFail;
  bool _logged = false;
  float _wait = 0.0f;
  int _cardClicks = 0;
  int _ownChoices = 0;
  int _clicks = 0;
  // The card last clicked in this lobby and its level then: a click that raised nothing is a
  // refused purchase (full train, no free point), not tried again in this lobby.
  std::shared_ptr<game::CardUpgrade> _lastCard;
  int _lastCardLevel = 0;
  // The last card was the player's own choice, not the tutorial hand's.
  bool _lastCardOwnChoice = false;
  std::set<const game::CardUpgrade*> _refused;
};

// Adds an autoplayer for the world to the active scene.
Autoplayer& AddAutoplayer(const LevelWorld& world);

}  // namespace content
