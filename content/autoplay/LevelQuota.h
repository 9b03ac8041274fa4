// LevelQuota: ends the run once a number of levels are completed and continued (the next lobby
// entered, so the level counter is saved), through the application's quit. Depends on
// game/flow GameManager and engine/services. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/GameState.h"

namespace game {
class GameManager;
}  // namespace game

namespace content {

class LevelQuota : public engine::Behaviour {
 public:
  // Follows `manager`'s states; quits after `levels` (1 or more) completed levels.
  void Watch(game::GameManager& manager, int levels);
  [[nodiscard]] int CompletedLevels() const { return _completed; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnState(game::GameState state);

  engine::Ref<game::GameManager> _manager;
  int _levels = 1;
  int _completed = 0;
  bool _quitting = false;
  bool _quitAsked = false;
};

}  // namespace content
