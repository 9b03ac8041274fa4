// WorldMessageManager: shows how much money the coins of a dead zombie bring, as floating texts
// from its pool — one per zombie with the sum of its coins when they drop, one per coin with its
// value when it pays, or none, as the designer chose. Depends on MoneyUiPool, MoneyObjectUi,
// MoneyObject, Enemy and the event hub. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Enemy;
class MoneyObject;
class MoneyUiPool;

class WorldMessageManager : public engine::Behaviour {
 public:
  // Which texts are shown.
  enum class TypeMessage {
    OneMessage = 0,   // one per dead zombie, at the zombie, with the sum of its coins
    MoreMessage = 1,  // one per coin, at the coin, as it pays
    Off = 2,          // none
  };

  // Listener of GameEvent::OnSpawnMoneyList (OneMessage): the sum of the coins' values, shown at
  // the zombie.
  void GameEventOnOnSpawnMoneyList(Enemy& enemy, const std::vector<MoneyObject*>& coins);
  // Listener of GameEvent::OnDestroyMoney (MoreMessage): the coin's value, shown at the coin.
  void GameEventOnOnDestroyMoney(MoneyObject& coin);
  // Shows one money text at a world point. Without a pool nothing is shown (logged once).
  void SpawnMessage(glm::vec3 position, std::int32_t amount);

  // --- designer data (template builders and tests) ---
  // The mode; read when the manager is enabled.
  void SetTypeMessage(TypeMessage type) { _typeMessage = type; }
  [[nodiscard]] TypeMessage CurrentTypeMessage() const { return _typeMessage; }
  // The text pool.
  void SetPool(MoneyUiPool* pool);
  [[nodiscard]] MoneyUiPool* Pool() const;

 protected:
  // Subscribes the mode's listener; a mode outside the enumeration is std::out_of_range and
  // subscribes nothing.
  void OnEnable() override;
  // Unsubscribes both listeners.
  void OnDisable() override;

 private:
  TypeMessage _typeMessage = TypeMessage::OneMessage;
  engine::Ref<MoneyUiPool> _pool;
  bool _reportedNoPool = false;
};

}  // namespace game
