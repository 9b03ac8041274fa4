// CardUpgrade: an upgrade card's data asset — its level, price rule and maximum level, the
// purchase that raises the level, and the events the card views and the upgrade manager follow;
// the level is saved under "Card_" + the asset's name. Depends on engine/core Resources, Event,
// Prefs and engine/ui Sprite. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/core/Resources.h"

namespace engine::ui {
class Sprite;
}  // namespace engine::ui

namespace game {

class CardUpgrade : public engine::Asset<CardUpgrade> {
 public:
  // The save key of a card's level is this prefix followed by the asset's name.
  static constexpr std::string_view LevelKeyPrefix = "Card_";
  // The level of a fresh card; purchases only raise it.
  static constexpr std::int32_t StartLevel = 1;

  // Raised after each purchase.
  engine::Event<> OnUpgrade;
  // Raised with the level after the level or the maximum level changed.
  engine::Event<std::int32_t> OnUpdateLevel;
  // Raised with the cost after the cost changed.
  engine::Event<std::int32_t> OnUpdateCost;

  // The price at a level: start cost plus the step per level above 1, kept in [0, int32 max].
  [[nodiscard]] std::int32_t PriceAt(std::int32_t level) const;

  [[nodiscard]] std::int32_t Level() const { return _level; }
  // Stores the level and its price, then raises OnUpdateCost and OnUpdateLevel.
  void SetLevel(std::int32_t value);
  [[nodiscard]] std::int32_t Cost() const { return _cost; }
  // Stores the cost, then raises OnUpdateCost.
  void SetCost(std::int32_t value);
  // Purchases are refused at this level and above.
  [[nodiscard]] std::int32_t MaxLevel() const { return _maxLevel; }
  // True at or above the maximum level.
  [[nodiscard]] bool HaveMaxLevel() const { return _level >= _maxLevel; }
  // Background and icon of the card's view, loaded by sprite name on first use (null when the
  // asset names none).
  [[nodiscard]] std::shared_ptr<engine::ui::Sprite> ColorCard() const;
  [[nodiscard]] std::shared_ptr<engine::ui::Sprite> Icon() const;

  // The save key of this card's level ("Card_" + asset name).
  [[nodiscard]] std::string LevelKey() const;
  // Applies the saved level as SetLevel does; none, or one below StartLevel, reads as StartLevel
  // (the latter with a warning naming the key).
  void LoadData();
  // Saves the level under LevelKey().
  void SaveData() const;
  // Stores the maximum level, then raises OnUpdateLevel with the level.
  void SetMaxLevel(std::int32_t value);
  // One purchase: the price of the next level, the level raised by one, then OnUpdateCost,
  // OnUpdateLevel and OnUpgrade in that order.
  void Upgrade();

  // Adds the listener to OnUpdateCost, then calls it once with the cost; an empty function
  // adds nothing. Remove it with the token.
  engine::ListenerToken AddListenerUpdateCost(std::function<void(std::int32_t)> listener);
  // The same for a member function bound to an object.
  template <class T, class M>
  requires std::is_invocable_v<M, T&, std::int32_t>
  void AddListenerUpdateCost(T& object, M method) {
    OnUpdateCost.Add(object, method);
    std::invoke(method, object, _cost);
  }
  // Adds the listener to OnUpdateLevel, then calls it once with the level.
  engine::ListenerToken AddListenerUpdateLevel(std::function<void(std::int32_t)> listener);
  template <class T, class M>
  requires std::is_invocable_v<M, T&, std::int32_t>
  void AddListenerUpdateLevel(T& object, M method) {
    OnUpdateLevel.Add(object, method);
    std::invoke(method, object, _level);
  }

  // Whoever builds what a purchase buys may refuse purchases it could not fulfil (a turret card
  // with no turret to raise and no free point): the views then take neither money nor level.
  // An empty function accepts every purchase.
  void SetPurchaseCheck(std::function<bool()> check) { _purchaseCheck = std::move(check); }
  // True when the purchase check (if any) accepts a purchase now; the level and money rules
  // are the view's.
  [[nodiscard]] bool CanFulfilPurchase() const { return !_purchaseCheck || _purchaseCheck(); }

  // --- designer data, for content and tests ---
  void SetStartCost(std::int32_t value) { _startCost = value; }
  [[nodiscard]] std::int32_t StartCost() const { return _startCost; }
  void SetMultipleCost(std::int32_t value) { _multipleCost = value; }
  [[nodiscard]] std::int32_t MultipleCost() const { return _multipleCost; }
  void SetColorCardName(std::string name) { _colorCard = std::move(name); }
  void SetIconCardName(std::string name) { _iconCard = std::move(name); }
  // A freshly loaded card stands at level 1 with its start price.
  void OnLoaded() override;

 private:
  friend struct engine::Fields<CardUpgrade>;

  std::string _colorCard;
  std::string _iconCard;
  std::int32_t _startCost = 0;
  std::int32_t _multipleCost = 0;
  std::int32_t _maxLevel = 1;
  std::int32_t _level = StartLevel;
  std::int32_t _cost = 0;
  std::function<bool()> _purchaseCheck;
};

}  // namespace game

template <>
struct engine::Fields<game::CardUpgrade> {
  static constexpr std::string_view Name = "CardUpgrade";
  static constexpr auto List = std::make_tuple(engine::Field("colorCard", &game::CardUpgrade::_colorCard),
                                               engine::Field("iconCard", &game::CardUpgrade::_iconCard),
                                               engine::Field("startCost", &game::CardUpgrade::_startCost),
                                               engine::Field("multipleCost", &game::CardUpgrade::_multipleCost),
                                               engine::Field("maxLevel", &game::CardUpgrade::_maxLevel));
};
