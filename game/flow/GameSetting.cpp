// GameSetting: the camera-view setter and the explosion button. Depends on engine/core
// SerialEvent. Main thread only.
#include "game/flow/GameSetting.h"

namespace game {

void GameSetting::SetCurrentType(TypeCamera value) {
  _currentType = value;
  OnSelectedTypeCamera.Invoke(value);
}

void GameSetting::ExplosionTrainButton() { ExplosionTrain.Invoke(); }

}  // namespace game
