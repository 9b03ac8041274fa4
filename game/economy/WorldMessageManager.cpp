// WorldMessageManager: the mode's subscriptions and the texts it shows. Depends on MoneyUiPool,
// MoneyObjectUi, MoneyObject, Enemy, GameEvent and engine/core Log. Main thread only.
#include "game/economy/WorldMessageManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/combat/Enemy.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/MoneyObjectUi.h"
#include "game/economy/MoneyUiPool.h"
#include "game/flow/GameEvent.h"

namespace game {

// Turns money events into floating texts. Enabling subscribes at most one of two handlers, picked
// by the mode; the handler reduces its event to a position and an amount, and SpawnMessage writes
// these into a text object taken from the pool. The pool is looked up again for each message, so
// it can be set or replaced while the manager is enabled.
void WorldMessageManager::SetPool(MoneyUiPool* pool) { _pool = engine::Ref<MoneyUiPool>(pool); }

MoneyUiPool* WorldMessageManager::Pool() const { return _pool.Get(); }

void WorldMessageManager::OnEnable() {
  switch (_typeMessage) {
    case TypeMessage::OneMessage:
      GameEvent::OnSpawnMoneyList.Add(*this, &WorldMessageManager::GameEventOnOnSpawnMoneyList);
      return;
    case TypeMessage::MoreMessage:
      GameEvent::OnDestroyMoney.Add(*this, &WorldMessageManager::GameEventOnOnDestroyMoney);
      return;
    case TypeMessage::Off:
      return;
  }
  throw std::out_of_range(fmt::format("WorldMessageManager.TypeMessage {}", static_cast<int>(_typeMessage)));
}

// Removes both handlers whatever the mode is now, because SetTypeMessage may have changed it since
// OnEnable subscribed.
void WorldMessageManager::OnDisable() {
  GameEvent::OnSpawnMoneyList.Remove(*this, &WorldMessageManager::GameEventOnOnSpawnMoneyList);
  GameEvent::OnDestroyMoney.Remove(*this, &WorldMessageManager::GameEventOnOnDestroyMoney);
}

void WorldMessageManager::GameEventOnOnSpawnMoneyList(Enemy& enemy, const std::vector<MoneyObject*>& coins) {
  // Money never wraps: a sum beyond the int32 range shows the limit.
  std::int64_t sum = 0;
  // Null entries add nothing, and an empty list still shows a text, for 0.
  for (const MoneyObject* coin : coins) {
    if (coin != nullptr) sum += coin->Cost();
  }
  // Clamping must come before the narrowing cast: two coins of 2,000,000,000 sum to 4,000,000,000
  // and show as 2,147,483,647.
  sum =
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  SpawnMessage(enemy.transform().Position(), static_cast<std::int32_t>(sum));
}

void WorldMessageManager::GameEventOnOnDestroyMoney(MoneyObject& coin) {
  SpawnMessage(coin.transform().Position(), coin.Cost());
}

void WorldMessageManager::SpawnMessage(glm::vec3 position, std::int32_t amount) {
  MoneyUiPool* pool = _pool.Get();
  if (pool == nullptr) {
    // The flag is not cleared by SetPool, so one manager logs this at most once.
    if (!_reportedNoPool) {
      _reportedNoPool = true;
      engine::Log::Error("WorldMessageManager: no text pool, so no money texts are shown; give it a MoneyUiPool");
    }
    return;
  }
  MoneyObjectUi& text = pool->GetFreeObject();
  // A text object without a label is still moved into place.
  if (engine::ui::Text* label = text.Text()) label->SetText(MoneyObjectUi::MoneyText(amount));
  text.SetWorldPosition(position);
}

}  // namespace game
