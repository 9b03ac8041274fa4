// CardUpgrade: the price rule, level changes with their events, the saved level and the
// replaying listeners. Depends on engine/core Prefs and engine/ui Sprite. Main thread only.
#include "game/economy/CardUpgrade.h"

#include <algorithm>
#include <limits>

#include "engine/core/Prefs.h"
#include "engine/ui/Sprite.h"

namespace game {

std::int32_t CardUpgrade::PriceAt(std::int32_t level) const {
  // In 64 bits the product of two 32-bit values cannot overflow; a designer's steep price rule
  // then tops out at the largest price instead of turning negative (and free).
  const std::int64_t price = std::int64_t{_startCost} + std::int64_t{_multipleCost} * (std::int64_t{level} - 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void CardUpgrade::OnLoaded() {
  _level = 1;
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

void CardUpgrade::LoadData() { SetLevel(engine::Prefs::GetInt(LevelKey(), 1)); }

void CardUpgrade::SaveData() const { engine::Prefs::SetInt(LevelKey(), _level); }

void CardUpgrade::SetMaxLevel(std::int32_t value) {
  _maxLevel = value;
  OnUpdateLevel.Invoke(_level);
}

void CardUpgrade::Upgrade() {
  const std::int32_t old = _level;
  _cost = PriceAt(old + 1);
  // The level only grows by purchases, which stop at the maximum; the guard keeps a card
  // driven past int32 by hand from wrapping to a negative level.
  _level = old == std::numeric_limits<std::int32_t>::max() ? old : old + 1;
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
