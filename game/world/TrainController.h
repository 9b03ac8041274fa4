// TrainController: the player's train — its cars (lead first), state and stretch of rail; completes
// the level at the end of the rail and can blow the cars up in turn.
// Depends on RailCar, GameSetting, GameEvent, engine/spline Spline. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "game/flow/GameSetting.h"
#include "game/flow/MonoCache.h"
#include "game/world/TrainState.h"

namespace game {

class RailCar;

class TrainController : public MonoCache {
 public:
  // The state the cars obey; they move only in Move.
  [[nodiscard]] TrainState CurrentState() const { return _currentState; }
  // Stores the state; StopMove also raises GameEvent::CompleteTrainLevel. A value outside the
  // enumeration is stored, then rejected with std::out_of_range.
  void SetCurrentState(TrainState value);
  // The same as SetCurrentState, for designer bindings.
  void SetState(TrainState state) { SetCurrentState(state); }

  // Takes the rail and the stretch [startProgress, endProgress] (distances along it) the train
  // rides, and puts the train under the rail's object; a null rail changes nothing.
  void SetSpline(engine::Spline* spline, float startProgress, float endProgress);
  // The rail set by SetSpline, or null.
  [[nodiscard]] engine::Spline* Spline() const { return _spline.Get(); }
  // Distance along the rail where the lead car starts.
  [[nodiscard]] float StartProgress() const { return _startProgress; }
  // Distance along the rail where the level's ride ends.
  [[nodiscard]] float EndProgress() const { return _endProgress; }

  // Appends a car behind the last one and places it on the rail; the first car added leads.
  void AddRailCar(RailCar& car);
  // Stops the train at once (without the completion event) and blows up the cars in order,
  // DelayExplosionRail seconds apart.
  void Explosion();

  // Number of cars.
  [[nodiscard]] int CountRailCar() const { return static_cast<int>(_cars.size()); }
  // The lead car's transform, which the zombies walk to; std::logic_error without a lead car.
  [[nodiscard]] engine::Transform& TargetRailCar() const;
  // The lead car's camera follow point (null when its template has none); needs a lead car.
  [[nodiscard]] engine::Transform* PointFollowCamera() const;
  // The lead car's distance along the rail; needs a lead car.
  [[nodiscard]] float CurrentPosition() const;
  // The cars in order, lead car first.
  [[nodiscard]] const std::vector<engine::Ref<RailCar>>& Cars() const { return _cars; }

  // The tuning asset; the shipped one is loaded at creation when none was set.
  void SetGameSetting(std::shared_ptr<GameSetting> setting);
  [[nodiscard]] const std::shared_ptr<GameSetting>& Setting() const { return _gameSetting; }

 protected:
  // Loads the tuning when missing.
  void Awake() override;
  // Registers for the update walks and listens to GameSetting::ExplosionTrain.
  void OnEnable() override;
  // Unregisters, stops listening to the explosion and to the lead car's end of the rail.
  void OnDisable() override;

 private:
  // The lead car has reached the end of the rail.
  void OnCompletePatch();
  engine::Routine ExplosionSequence();
  void ListenToExplosion();
  void StopListeningToExplosion();
  [[nodiscard]] RailCar& LeadCar() const;

  std::vector<engine::Ref<RailCar>> _cars;
  std::shared_ptr<GameSetting> _gameSetting;
  // The asset whose ExplosionTrain this train listens to while enabled (null otherwise).
  std::shared_ptr<GameSetting> _explosionSource;
  TrainState _currentState = TrainState::Idle;
  engine::Ref<engine::Spline> _spline;
  float _startProgress = 0;
  float _endProgress = 0;
};

}  // namespace game
