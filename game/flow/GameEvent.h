// GameEvent: the game's static hub of broadcast events (level progress, end of the rail,
// coins, dollar icons, dead zombies, live targets, the current level) and the registry of
// live targets. Depends on engine/core Event and ITarget. Main thread only.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "game/combat/ITarget.h"

namespace game {

class MoneyObject;
class Enemy;
class DollarObject;

class GameEvent {
 public:
  GameEvent() = delete;

  // The lead rail car's progress along the level, 0 to 1.
  static inline engine::Event<float> OnUpdateProgressLevel;
  // The train has reached the end of the rail.
  static inline engine::Event<> OnCompleteTrainLevel;
  // A coin starts its jump out of a dead zombie.
  static inline engine::Event<MoneyObject&> OnSpawnMoney;
  // A coin has been collected and disappears.
  static inline engine::Event<MoneyObject&> OnDestroyMoney;
  // A coin starts its move to the player.
  static inline engine::Event<MoneyObject&> OnStartMoneyMovePlayer;
  // A zombie's ragdoll time is over; its coins are due.
  static inline engine::Event<Enemy&> OnEnemyDead;
  // A target became live.
  static inline engine::Event<ITarget&> OnSpawnTarget;
  // A target stopped being live.
  static inline engine::Event<ITarget&> OnDispawnTarget;
  // The current level number changed.
  static inline engine::Event<int> OnUpdateCurrentLevel;
  // A dollar icon starts flying.
  static inline engine::Event<DollarObject&> OnSpawnDollar;
  // A dollar icon has arrived and disappears.
  static inline engine::Event<DollarObject&> OnDestroyDollar;
  // All coins of one dead zombie have been dropped.
  static inline engine::Event<Enemy&, std::vector<MoneyObject*>> OnSpawnMoneyList;

  // The level number last published (0-based); 0 until the first publication.
  [[nodiscard]] static int CurrentGameLevel() { return _currentGameLevel; }
  // The live targets, each at most once, in registration order. The entries are borrowed: a
  // target leaves through DestroyTarget before it is destroyed (zombies do so when disabled).
  [[nodiscard]] static const std::vector<ITarget*>& Targets() { return _targets; }

  static void UpdateProgressLevel(float progress) { OnUpdateProgressLevel.Invoke(progress); }
  static void CompleteTrainLevel() { OnCompleteTrainLevel.Invoke(); }
  static void SpawnMoney(MoneyObject& moneyObject) { OnSpawnMoney.Invoke(moneyObject); }
  static void StartMoneyMovePlayer(MoneyObject& money) { OnStartMoneyMovePlayer.Invoke(money); }
  static void DestroyMoney(MoneyObject& moneyObject) { OnDestroyMoney.Invoke(moneyObject); }
  static void EnemyDead(Enemy& enemy) { OnEnemyDead.Invoke(enemy); }
  static void SpawnDollar(DollarObject& dollarObject) { OnSpawnDollar.Invoke(dollarObject); }
  static void DestroyDollar(DollarObject& dollarObject) { OnDestroyDollar.Invoke(dollarObject); }
  static void SpawnMoneyList(Enemy& enemy, const std::vector<MoneyObject*>& moneyObjects) {
    OnSpawnMoneyList.Invoke(enemy, moneyObjects);
  }

  // Stores the level first, so listeners reading CurrentGameLevel see the new value, then raises.
  static void UpdateCurrentLevel(int level);
  // Registers the target when it is not yet listed, then raises OnSpawnTarget in every case.
  static void SpawnTarget(ITarget& target);
  // Unregisters the target when listed, then raises OnDispawnTarget in every case.
  static void DestroyTarget(ITarget& target);

  // Subscribes to OnUpdateCurrentLevel and calls the listener once with the current level.
  // An empty function subscribes nothing and is not called.
  static engine::ListenerToken AddListenerUpdateLevel(std::function<void(int)> action);
  // The same for a member function bound to an object.
  template <class T, class M>
  requires std::is_invocable_v<M, T&, int>
  static void AddListenerUpdateLevel(T& object, M method) {
    OnUpdateCurrentLevel.Add(object, method);
    std::invoke(method, object, _currentGameLevel);
  }
  // Subscribes to OnSpawnTarget and calls the listener once for every registered target, in
  // registration order. An empty function subscribes nothing and is not called.
  static engine::ListenerToken AddListenerSpawnTarget(std::function<void(ITarget&)> action);

  // Clears every listener, the registry and the level, so each test starts from a fresh run.
  static void ResetForTests();

 private:
  static inline int _currentGameLevel = 0;
  static inline std::vector<ITarget*> _targets;
};

}  // namespace game
