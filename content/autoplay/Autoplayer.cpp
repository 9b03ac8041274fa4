// Autoplayer: reads the HUD as a player sees it and queues clicks on the scripted input source.
// Depends on the level world's HUD, game/flow GameManager, game/economy (cards, wallet),
// engine/ui, engine/input ScriptedInput and engine/services (the demo ad card). Main thread only.
#include "content/autoplay/Autoplayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameManager.h"

namespace content {
namespace {

// x, y, width and height in screen pixels from the bottom-left.
engine::Vec4 RectOf(const engine::GameObject& object) {
  const auto* rect = object.GetComponent<engine::ui::RectTransform>();
  // An object without a rectangle reads as zero-sized at the screen's bottom-left corner, so
  // CentreOf gives 0, 0 for it.
  if (rect == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
  // Corners 0 and 2 are taken as opposite ones. Their minimum and maximum keep width and height
  // from going negative when the rectangle is mirrored.
  const auto c = rect->WorldCorners();
  const float left = std::min(c[0].x, c[2].x), bottom = std::min(c[0].y, c[2].y);
  return {left, bottom, std::max(c[0].x, c[2].x) - left, std::max(c[0].y, c[2].y) - bottom};
}

// Clamped before scaling, so a channel outside 0 to 1 still logs as 0 to 255: 0.5 gives 127.5 and
// rounds to 128, 1.4 gives 255.
int Byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// Walks the tree depth first, adding each child's name to the path. A hidden object ends its whole
// branch, and an object with both an image and a text gives two lines.
void LogShown(const engine::GameObject& object, const std::string& path) {
  if (!object.ActiveInHierarchy()) return;
  const engine::Vec4 r = RectOf(object);
  const std::string where = fmt::format("autoplay: frame {} sees {} at {:.0f} {:.0f} {:.0f} {:.0f}",
                                        engine::Time::FrameCount(), path, r.x, r.y, r.z, r.w);
  if (const auto* image = object.GetComponent<engine::ui::Image>(); image != nullptr && image->Enabled()) {
    const engine::Color c = image->color();
    engine::Log::Debug(fmt::format("{} image colour {} {} {}", where, Byte(c.r), Byte(c.g), Byte(c.b)));
  }
  if (const auto* text = object.GetComponent<engine::ui::Text>(); text != nullptr && text->Enabled()) {
    const engine::Color c = text->color();
    engine::Log::Debug(fmt::format("{} text colour {} {} {}", where, Byte(c.r), Byte(c.g), Byte(c.b)));
  }
  const engine::Transform& t = object.transform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    const engine::GameObject& child = t.GetChild(i).gameObject();
    LogShown(child, path + "/" + child.Name());
  }
}

engine::Vec2 CentreOf(const engine::GameObject& object) {
  const engine::Vec4 r = RectOf(object);
  return {r.x + r.z / 2.0f, r.y + r.w / 2.0f};
}

}  // namespace

// Needed before the first Update: without the wallet Affordable refuses every card, and the lobby
// then only gets its start button pressed.
void Autoplayer::SetWorld(const LevelWorld& world, engine::ui::RectTransform* hand) {
  _world = world;
  _hand = engine::Ref<engine::ui::RectTransform>(hand);
  _wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
}

// Only the demo network has a card that can be asked about; with any other network this is false
// and the player does not wait.
bool Autoplayer::AdCovers() {
  const auto* demo = dynamic_cast<const engine::DemoAdNetwork*>(&engine::Services::Ads());
  return demo != nullptr && demo->IsShowingCard();
}

void Autoplayer::Update() {
  game::GameManager* manager = _world.gameManager.Get();
  if (manager == nullptr) return;
  const game::GameState state = manager->CurrentState();
  // Everything counted per lobby starts afresh on a state change, so refusals and click limits
  // never carry over into the next lobby.
  if (state != _seenState) {
    _seenState = state;
    _logged = false;
    _wait = kThinkTime;
    _cardClicks = 0;
    _ownChoices = 0;
    _lastCard = nullptr;
    _refused.clear();
  }
  // The frame that uses up the wait still returns, and the action comes one frame later. With
  // frames of 0.2 s, 0.5 goes to 0.3, 0.1 and -0.1, and the fourth frame acts.
  if (_wait > 0.0f) {
    _wait -= engine::Time::DeltaTime();
    return;
  }
  // The player waits for the advertisement to close, as its card covers the buttons.
  if (AdCovers()) return;
  // Comes after the wait and the advertisement, so the log shows a settled, uncovered window, once
  // per state.
  if (!_logged && engine::Log::MinLevel() <= engine::LogLevel::Debug) LogWhatIsSeen(state);
  _logged = true;
  switch (state) {
    case game::GameState::Lobby:
      ActInLobby();
      break;
    case game::GameState::LevelComplete:
      if (engine::ui::Button* next = _world.hud.continueButton.Get()) Click(next->gameObject());
      break;
    // Nothing to click in other states. The wait is left run out, as the next state change sets it
    // again.
    default:
      return;
  }
  _wait = kThinkTime;
}

void Autoplayer::LogWhatIsSeen(game::GameState state) const {
  const Hud& hud = _world.hud;
  engine::GameObject* window = state == game::GameState::Lobby           ? hud.windowLobby.Get()
                               : state == game::GameState::LevelComplete ? hud.windowComplete.Get()
                                                                         : hud.windowGame.Get();
  if (window != nullptr) LogShown(*window, window->Name());
  if (engine::GameObject* top = hud.topPanel.Get()) LogShown(*top, top->Name());
}

void Autoplayer::ActInLobby() {
  // Judges the previous click one think time later, when its purchase has had time to show: a card
  // clicked at level 3 and still at 3 was refused, at 4 it was bought.
  if (_lastCard) {
    if (_lastCard->Level() <= _lastCardLevel) {
      _refused.insert(_lastCard.get());
      // A refused card bought nothing: the lobby's own choice passes to the next card.
      if (_lastCardOwnChoice) --_ownChoices;
    }
    _lastCard = nullptr;
  }
  if (_cardClicks < kMaxCardClicksPerLobby) {
    // A player who follows the hand buys what it points at, or rides on to earn its price.
    game::CardUI* pointed = CardUnderHand();
    game::CardUI* card = nullptr;
    bool ownChoice = false;
    // A pointed card that cannot be paid for leaves card null, so the start button is pressed and
    // no other card is bought instead.
    if (pointed != nullptr) {
      if (Affordable(*pointed)) card = pointed;
    } else if (_ownChoices < kMaxOwnChoicesPerLobby) {
      card = CheapestAffordable();
      ownChoice = card != nullptr;
      if (ownChoice) ++_ownChoices;
    }
    if (card != nullptr) {
      ClickCard(*card);
      _lastCardOwnChoice = ownChoice;
      return;
    }
  }
  // Reached only when no card was clicked on this visit. If the lobby is still open after the next
  // wait, the button is pressed again.
  if (engine::ui::Button* start = _world.hud.startButton.Get()) Click(start->gameObject());
}

// Checks the card pointer first, so callers may pass a view without a card. A price equal to the
// money is affordable.
bool Autoplayer::Affordable(const game::CardUI& view) const {
  const auto& card = view.Card();
  return card && !card->HaveMaxLevel() && _wallet && card->Cost() <= _wallet->Money() && !_refused.contains(card.get());
}

// Picks the shown card whose centre is nearest the hand's, with no distance limit. Squared
// distances are enough to compare: offsets of 10, 20 and 60, 0 give 500 and 3600, so the first
// wins.
game::CardUI* Autoplayer::CardUnderHand() const {
  const engine::ui::RectTransform* hand = _hand.Get();
  const game::ListUpgradeUI* list = _world.hud.cardList.Get();
  if (hand == nullptr || list == nullptr || !hand->gameObject().ActiveInHierarchy()) return nullptr;
  const engine::Vec2 at = CentreOf(hand->gameObject());
  game::CardUI* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto& entry : list->CardUis()) {
    game::CardUI* view = entry.Get();
    if (view == nullptr || !view->gameObject().ActiveInHierarchy()) continue;
    const engine::Vec2 d = CentreOf(view->gameObject()) - at;
    if (const float distance = d.x * d.x + d.y * d.y; distance < best) {
      best = distance;
      nearest = view;
    }
  }
  return nearest;
}

game::CardUI* Autoplayer::CheapestAffordable() const {
  const game::ListUpgradeUI* list = _world.hud.cardList.Get();
  if (list == nullptr) return nullptr;
  game::CardUI* cheapest = nullptr;
  for (const auto& entry : list->CardUis()) {
    game::CardUI* view = entry.Get();
    if (view == nullptr || !view->gameObject().ActiveInHierarchy() || !Affordable(*view)) continue;
    // The strict comparison keeps the earlier card on equal prices: of 50, 30 and 30 the second is
    // taken.
    if (cheapest == nullptr || view->Card()->Cost() < cheapest->Card()->Cost()) cheapest = view;
  }
  return cheapest;
}

// The view must have a card, which Affordable has checked for both callers' choices. The level is
// stored before the click, as ActInLobby compares against it later.
void Autoplayer::ClickCard(game::CardUI& view) {
  ++_cardClicks;
  _lastCard = view.Card();
  _lastCardLevel = _lastCard->Level();
  Click(view.gameObject());
}

void Autoplayer::Click(const engine::GameObject& target) {
  const engine::Vec2 at = CentreOf(target);
  ++_clicks;
  engine::Log::Debug(fmt::format("autoplay: frame {}: click on {} at ({:.0f}, {:.0f})", engine::Time::FrameCount(),
                                 target.Name(), at.x, at.y));
  engine::InputSystem::Current().Scripted().Click(at);
}

Autoplayer& AddAutoplayer(const LevelWorld& world) {
  engine::GameObject& object = engine::GameObject::Create("Autoplayer");
  // Kept inactive until SetWorld has run, so the player does not update without its world and
  // wallet.
  object.SetActive(false);
  auto& player = object.AddComponent<Autoplayer>();
  engine::ui::RectTransform* hand = nullptr;
  // Without a lobby window or a hand in it the pointer stays null, and the player falls back on
  // its own choice of card.
  if (engine::GameObject* lobby = world.hud.windowLobby.Get())
    if (engine::Transform* found = lobby->transform().Find("TutorialHand"))
      hand = found->gameObject().GetComponent<engine::ui::RectTransform>();
  player.SetWorld(world, hand);
  object.SetActive(true);
  return player;
}

}  // namespace content
