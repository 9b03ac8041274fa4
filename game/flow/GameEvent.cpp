// GameEvent: the raising operations with state (current level, live targets) and the
// replaying subscriptions. Depends on engine/core Event. Main thread only.
#include "game/flow/GameEvent.h"

#include <algorithm>

namespace game {

void GameEvent::UpdateCurrentLevel(int level) {
  _currentGameLevel = level;
  OnUpdateCurrentLevel.Invoke(level);
}

void GameEvent::SpawnTarget(ITarget& target) {
  if (std::find(_targets.begin(), _targets.end(), &target) == _targets.end()) _targets.push_back(&target);
  OnSpawnTarget.Invoke(target);
}

void GameEvent::DestroyTarget(ITarget& target) {
  auto it = std::find(_targets.begin(), _targets.end(), &target);
  if (it != _targets.end()) _targets.erase(it);
  OnDispawnTarget.Invoke(target);
}

engine::ListenerToken GameEvent::AddListenerUpdateLevel(std::function<void(int)> action) {
  if (!action) return {};
  const engine::ListenerToken token = OnUpdateCurrentLevel.Add(action);
  action(_currentGameLevel);
  return token;
}

engine::ListenerToken GameEvent::AddListenerSpawnTarget(std::function<void(ITarget&)> action) {
  if (!action) return {};
  const engine::ListenerToken token = OnSpawnTarget.Add(action);
  // A copy: a listener may register or unregister targets while it is being replayed to.
  const std::vector<ITarget*> targets = _targets;
  for (ITarget* target : targets) action(*target);
  return token;
}

void GameEvent::ResetForTests() {
  OnUpdateProgressLevel.Clear();
  OnCompleteTrainLevel.Clear();
  OnSpawnMoney.Clear();
  OnDestroyMoney.Clear();
  OnStartMoneyMovePlayer.Clear();
  OnEnemyDead.Clear();
  OnSpawnTarget.Clear();
  OnDispawnTarget.Clear();
  OnUpdateCurrentLevel.Clear();
  OnSpawnDollar.Clear();
  OnDestroyDollar.Clear();
  OnSpawnMoneyList.Clear();
  _currentGameLevel = 0;
  _targets.clear();
}

}  // namespace game
