// PlayerData: wallet changes, each stored (saturated) and then announced, and the saved
// amount. Depends on engine/core Prefs. Main thread only.
#include "game/economy/PlayerData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Prefs.h"

namespace game {
namespace {
constexpr std::int32_t kCheatAmount = 1'000'000;
}  // namespace

void PlayerData::Store(std::int64_t amount) {
  // Sums are computed in 64 bits, which cannot overflow for two 32-bit operands, and then
  // clamped: a full wallet stays full instead of turning negative.
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  _money = static_cast<std::int32_t>(std::clamp(amount, lo, hi));
  OnUpdateMoney.Invoke(_money);
}

void PlayerData::SetMoney(std::int32_t value) { Store(value); }

void PlayerData::AddMoney(std::int32_t count) { Store(std::int64_t{_money} + count); }

void PlayerData::RemoveMoney(std::int32_t count) {
  if (_money < count) return;
  Store(std::int64_t{_money} - count);
}

engine::ListenerToken PlayerData::AddListenerUpdateMoney(std::function<void(std::int32_t)> listener) {
  if (!listener) return {};
  const engine::ListenerToken token = OnUpdateMoney.Add(listener);
  listener(_money);
  return token;
}

void PlayerData::LoadData() {
  // No purchase takes the wallet below zero: a negative amount is not the player's.
  Store(engine::Prefs::GetInt(MoneyKey, DefaultMoney, 0, std::numeric_limits<std::int32_t>::max()));
}

void PlayerData::SaveData() const { engine::Prefs::SetInt(MoneyKey, _money); }

void PlayerData::CheatMode() { Store(std::int64_t{_money} + kCheatAmount); }

}  // namespace game
