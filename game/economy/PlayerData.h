// PlayerData: the player's wallet asset — the amount of money and the event raised whenever
// it is set; saved under "JV_Money". Money never wraps: every change saturates at the limits
// of a signed 32-bit integer. Depends on engine/core Resources, Event and Prefs.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/core/Resources.h"

namespace game {

class PlayerData : public engine::Asset<PlayerData> {
 public:
  // The save key of the amount.
  static constexpr std::string_view MoneyKey = "JV_Money";
  // The money of a fresh install.
  static constexpr std::int32_t DefaultMoney = 200;

  // Raised with the new amount after every change made through this class.
  engine::Event<std::int32_t> OnUpdateMoney;

  // The amount of money.
  [[nodiscard]] std::int32_t Money() const { return _money; }
  // Stores the amount, then raises OnUpdateMoney.
  void SetMoney(std::int32_t value);
  // Adds count (saturating), then raises OnUpdateMoney.
  void AddMoney(std::int32_t count);
  // True when the amount is at least cost.
  [[nodiscard]] bool HaveMoney(std::int32_t cost) const { return _money >= cost; }
  // Takes count when the amount covers it and raises OnUpdateMoney; otherwise does nothing.
  void RemoveMoney(std::int32_t count);
  // Subscribes the listener, then calls it once with the current amount. An empty function
  // subscribes nothing and is not called.
  engine::ListenerToken AddListenerUpdateMoney(std::function<void(std::int32_t)> listener);
  // The same for a member function bound to an object.
  template <class T, class M>
  requires std::is_invocable_v<M, T&, std::int32_t>
  void AddListenerUpdateMoney(T& object, M method) {
    OnUpdateMoney.Add(object, method);
    std::invoke(method, object, _money);
  }
  // Reads the saved amount (DefaultMoney when none), then raises OnUpdateMoney.
  void LoadData();
  // Saves the amount under MoneyKey.
  void SaveData() const;
  // Adds 1,000,000 (saturating), then raises OnUpdateMoney; bound to a money button.
  void CheatMode();

 private:
  friend struct engine::Fields<PlayerData>;
  void Store(std::int64_t amount);

  std::int32_t _money = 0;
};

}  // namespace game

template <>
struct engine::Fields<game::PlayerData> {
  static constexpr std::string_view Name = "PlayerData";
  static constexpr auto List = std::make_tuple(engine::Field("money", &game::PlayerData::_money));
};
