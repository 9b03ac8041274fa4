// CardUpgrade: the price rule, level changes with their events, the saved level and the
// replaying listeners. Depends on engine/core Prefs and engine/ui Sprite. Main thread only.
#include "game/economy/CardUpgrade.h"

#include <algorithm>
#include <limits>

#include "engine/core/Prefs.h"
#include "engine/ui/Sprite.h"

namespace game {

std::int32_t CardUpgrade::PriceAt(std::int32_t level) const {
  // In 64 bits the product of two 32-bit values cannot overflow; a steep price rule or a huge
  // level then tops out at the largest price (which no wallet pays) instead of wrapping. A
  // price below zero would pay the buyer, so none is.
  const std::int64_t price = std::int64_t{_startCost} + std::int64_t{_multipleCost} * (std::int64_t{level} - 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, std::numeric_limits<std::int32_t>::max()));
}

void CardUpgrade::OnLoaded() {
  _level = StartLevel;
  _cost = PriceAt(_level);
}

void CardUpgrade::SetLevel(std::int32_t value) {
  _level = value;
  _cost = PriceAt(value);
  OnUpdateCost.Invoke(_cost);
  OnUpdateLevel.Invoke(_level);
}

void CardUpgrade::SetCost(std::int32_t value) {
  _cost = value;
  OnUpdateCost.Invoke(value);
}

std::shared_ptr<engine::ui::Sprite> CardUpgrade::ColorCard() const {
  return _colorCard.empty() ? nullptr : engine::ui::Sprite::Load(_colorCard);
}

std::shared_ptr<engine::ui::Sprite> CardUpgrade::Icon() const {
  return _iconCard.empty() ? nullptr : engine::ui::Sprite::Load(_iconCard);
}

std::string CardUpgrade::LevelKey() const { return std::string(LevelKeyPrefix) + Name(); }

void CardUpgrade::LoadData() {
  // A level starts at 1 and only grows: one below that is not a level the player reached, and
  // reads as the fresh card's (with the store's warning).
  SetLevel(engine::Prefs::GetInt(LevelKey(), StartLevel, StartLevel, std::numeric_limits<std::int32_t>::max()));
}

void CardUpgrade::SaveData() const { engine::Prefs::SetInt(LevelKey(), _level); }

void CardUpgrade::SetMaxLevel(std::int32_t value) {
  _maxLevel = value;
  OnUpdateLevel.Invoke(_level);
}

void CardUpgrade::Upgrade() {
  // The level only grows by purchases, which stop at the maximum; the guard keeps a card
  // driven to the int32 limit by hand from wrapping to a negative level.
  _level = _level == std::numeric_limits<std::int32_t>::max() ? _level : _level + 1;
  _cost = PriceAt(_level);
  OnUpdateCost.Invoke(_cost);
  OnUpdateLevel.Invoke(_level);
  OnUpgrade.Invoke();
}

engine::ListenerToken CardUpgrade::AddListenerUpdateCost(std::function<void(std::int32_t)> listener) {
  if (!listener) return {};
  const engine::ListenerToken token = OnUpdateCost.Add(listener);
  listener(_cost);
  return token;
}

engine::ListenerToken CardUpgrade::AddListenerUpdateLevel(std::function<void(std::int32_t)> listener) {
  if (!listener) return {};
  const engine::ListenerToken token = OnUpdateLevel.Add(listener);
  listener(_level);
  return token;
}

}  // namespace game
