// GameSetting: the game's shared tuning asset (zombies, spawning, coins, dollar icons, train,
// bullets, explosion, camera view), two designer-wireable events and the train in play.
// Components share one instance, so a value changed at run time is seen by all holders.
// Depends on engine/core Resources and SerialEvent, engine/math Color and AnimationCurve.
// Main thread only.
#pragma once

#include <string_view>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/SerialEvent.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/MathJson.h"
#include "game/flow/IntPair.h"
#include "game/flow/TypeCamera.h"

namespace game {

class TrainController;

class GameSetting : public engine::Asset<GameSetting> {
 public:
  // Raised by ExplosionTrainButton; the train blows up while it listens.
  engine::SerialEvent<> ExplosionTrain;
  // Raised by the CurrentType setter with the new view.
  engine::SerialEvent<TypeCamera> OnSelectedTypeCamera;

  // The in-game camera view, read when a level starts.
  [[nodiscard]] TypeCamera CurrentType() const { return _currentType; }
  // Stores the view, then raises OnSelectedTypeCamera, also when the view is unchanged.
  void SetCurrentType(TypeCamera value);

  // Seconds before the first zombie of a level.
  [[nodiscard]] float DelaySpawnStartLevel() const { return _delaySpawnStartLevel; }
  // Seconds between two spawned zombies.
  [[nodiscard]] float DelaySpawnZombie() const { return _delaySpawnZombie; }
  // Cap on live zombies.
  [[nodiscard]] int MaxZombie() const { return _maxZombieScene; }
  // Base of the upper bound of a zombie's random scale.
  [[nodiscard]] float MaxScaleZombie() const { return _maxScaleZombie; }
  // Lower bound of a zombie's random scale.
  [[nodiscard]] float MinScaleZombie() const { return _minScaleZombie; }
  // Progress per second of a coin's jump.
  [[nodiscard]] float SpeedJumpMoney() const { return _speedJumpMoney; }
  // Progress per second of a coin's final shrink.
  [[nodiscard]] float SpeedMoveMoney() const { return _speedMoveMoney; }
  // Progress per second of a dollar icon's flight.
  [[nodiscard]] float SpeedMoveDollar() const { return _speedMoveDollar; }
  // Range (x, y) of one coin's value.
  [[nodiscard]] IntPair CountDollarZombie() const { return _countDollarZombie; }
  // Zombie speed at level progress 0.
  [[nodiscard]] float MinSpeedMoveZombie() const { return _minSpeedMoveZombie; }
  // Zombie speed at level progress 1.
  [[nodiscard]] float MaxSpeedMoveZombie() const { return _maxSpeedMoveZombie; }
  // Flicker colour of a zombie's damage effects.
  [[nodiscard]] engine::Color ColorDamageZombie() const { return _colorDamageZombie; }
  // Base speed of the lead rail car.
  [[nodiscard]] float SpeedMoveTrain() const { return _speedMoveTrain; }
  // Speed factor by level progress 0 to 1.
  [[nodiscard]] const engine::AnimationCurve& CurveSpeed() const { return _curveSpeed; }
  // Bullet speed.
  [[nodiscard]] float SpeedMoveBullet() const { return _speedMoveBullet; }
  // Makes the zombie cap depend on the turret count.
  [[nodiscard]] bool EnabledBalance() const { return _enabledBalance; }
  // Return speed of the virtual joystick.
  [[nodiscard]] float JoystickSpeedReset() const { return _joystickSpeedReset; }
  // Impulse given to each loose piece of an exploding rail car.
  [[nodiscard]] float ForceExplosionTrain() const { return _forceExplosionRail; }
  // Seconds between two rail cars exploding.
  [[nodiscard]] float DelayExplosionRail() const { return _delayExplosionRail; }
  // The train now in play (empty until one is spawned, and once it is destroyed).
  [[nodiscard]] const engine::Ref<TrainController>& CurrentPlayer() const { return _currentPlayer; }

  // Remembers the train now in play.
  void SetCurrentPlayer(engine::Ref<TrainController> controller) { _currentPlayer = controller; }
  // Raises ExplosionTrain; meant for a button binding.
  void ExplosionTrainButton();

 private:
  friend struct engine::Fields<GameSetting>;

  TypeCamera _currentType = TypeCamera::ThirdPersonCamera;
  float _delaySpawnStartLevel = 0;
  float _delaySpawnZombie = 0;
  int _maxZombieScene = 0;
  float _maxScaleZombie = 0;
  float _minScaleZombie = 0;
  float _speedJumpMoney = 0;
  float _speedMoveMoney = 0;
  float _speedMoveDollar = 0;
  IntPair _countDollarZombie;
  float _minSpeedMoveZombie = 1;
  float _maxSpeedMoveZombie = 3;
  engine::Color _colorDamageZombie{0, 0, 0, 0};
  float _speedMoveTrain = 6;
  engine::AnimationCurve _curveSpeed;
  float _speedMoveBullet = 100;
  bool _enabledBalance = false;
  float _joystickSpeedReset = 10;
  float _forceExplosionRail = 0;
  float _delayExplosionRail = 0.1f;
  engine::Ref<TrainController> _currentPlayer;
};

}  // namespace game

template <>
struct engine::Fields<game::GameSetting> {
  using S = game::GameSetting;
  static constexpr std::string_view Name = "GameSetting";
  static constexpr auto List = std::make_tuple(
      engine::Field("currentType", &S::_currentType), engine::Field("delaySpawnStartLevel", &S::_delaySpawnStartLevel),
      engine::Field("delaySpawnZombie", &S::_delaySpawnZombie), engine::Field("maxZombieScene", &S::_maxZombieScene),
      engine::Field("maxScaleZombie", &S::_maxScaleZombie), engine::Field("minScaleZombie", &S::_minScaleZombie),
      engine::Field("speedJumpMoney", &S::_speedJumpMoney), engine::Field("speedMoveMoney", &S::_speedMoveMoney),
      engine::Field("speedMoveDollar", &S::_speedMoveDollar),
      engine::Field("countDollarZombie", &S::_countDollarZombie),
      engine::Field("minSpeedMoveZombie", &S::_minSpeedMoveZombie),
      engine::Field("maxSpeedMoveZombie", &S::_maxSpeedMoveZombie),
      engine::Field("colorDamageZombie", &S::_colorDamageZombie), engine::Field("speedMoveTrain", &S::_speedMoveTrain),
      engine::Field("curveSpeed", &S::_curveSpeed), engine::Field("speedMoveBullet", &S::_speedMoveBullet),
      engine::Field("enabledBalance", &S::_enabledBalance),
      engine::Field("joystickSpeedReset", &S::_joystickSpeedReset),
      engine::Field("forceExplosionRail", &S::_forceExplosionRail),
      engine::Field("delayExplosionRail", &S::_delayExplosionRail));
};
