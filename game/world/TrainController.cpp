// TrainController: train state, rail range, car chain and the explosion sequence. Depends on
// RailCar, RailExplosion, GameEvent, GameSetting. Main thread only.
#include "game/world/TrainController.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Resources.h"
#include "game/flow/GameEvent.h"
#include "game/world/RailCar.h"
#include "game/world/RailExplosion.h"

namespace game {

// Keeps one train's state, its stretch of rail and its ordered cars, with the front car answering
// the position queries. SetSpline has to come before AddRailCar, because a car is handed the rail
// and its range at the moment it is added. The lead car's CompletePatch event and
// SetCurrentState(StopMove) both raise GameEvent::CompleteTrainLevel, while Explosion stops the
// train without it. The tuning asset's ExplosionTrain event also starts Explosion, through a
// listener held between OnEnable and OnDisable.
void TrainController::SetCurrentState(TrainState value) {
  _currentState = value;
  switch (value) {
    case TrainState::Idle:
    case TrainState::StartMove:
    case TrainState::Move:
    case TrainState::CompleteGame:
      return;
    case TrainState::StopMove:
      GameEvent::CompleteTrainLevel();
      return;
  }
  // Each enumerator returns from the switch, so only a value cast from outside 0 to 4 gets here.
  throw std::out_of_range(fmt::format(
      "TrainState {} (use one of Idle 0, StartMove 1, Move 2, StopMove 3, CompleteGame 4)", static_cast<int>(value)));
}

void TrainController::SetSpline(engine::Spline* spline, float startProgress, float endProgress) {
  if (spline == nullptr) return;
  _spline = engine::Ref<engine::Spline>(spline);
  _startProgress = startProgress;
  _endProgress = endProgress;
  transform().SetParent(&spline->transform());
}

void TrainController::AddRailCar(RailCar& car) {
  car.SetLocationData(_startProgress, _endProgress);
  if (_cars.empty()) {
    car.Init(*this, _spline.Get(), _startProgress, nullptr);
    // Only the lead car's arrival is listened to, so followers reaching the end do not complete
    // the level again.
    car.CompletePatch.AddListener(*this, &TrainController::OnCompletePatch);
  } else {
    // The position given here is ignored: a following car is placed behind the one in front.
    car.Init(*this, _spline.Get(), _startProgress, _cars.back().Get());
  }
  // Appended after Init, so that back() above is still the car in front and not the new car
  // itself.
  _cars.emplace_back(&car);
}

void TrainController::Explosion() {
  // Written directly: a blown-up train has not completed the level.
  _currentState = TrainState::StopMove;
  StartCoroutine(ExplosionSequence());
}

engine::Routine TrainController::ExplosionSequence() {
  // Indexed: the list may grow while the sequence waits.
  for (std::size_t i = 0; i < _cars.size(); ++i) {
    if (RailCar* car = _cars[i].Get()) {
      if (RailExplosion* explosion = car->Explosion()) explosion->Explosion();
    }
    // Also waits after a car that is gone, which keeps the rhythm: with three cars and a delay of
    // 0.5 the turns come at 0, 0.5 and 1 second.
    co_yield engine::WaitForSeconds{_gameSetting->DelayExplosionRail()};
  }
}

RailCar& TrainController::LeadCar() const {
  // A front car that no longer exists counts as no lead; the next car is not promoted.
  RailCar* lead = _cars.empty() ? nullptr : _cars.front().Get();
  if (lead == nullptr)
    throw std::logic_error("TrainController: the train has no lead car; add one with AddRailCar before asking for it");
  return *lead;
}

engine::Transform& TrainController::TargetRailCar() const { return LeadCar().transform(); }

engine::Transform* TrainController::PointFollowCamera() const { return LeadCar().PointFollowCamera(); }

float TrainController::CurrentPosition() const { return LeadCar().CurrentPosition(); }

void TrainController::SetGameSetting(std::shared_ptr<GameSetting> setting) {
  _gameSetting = std::move(setting);
  // While enabled the explosion listener follows the asset, so a late change keeps working.
  if (_explosionSource) ListenToExplosion();
}

void TrainController::ListenToExplosion() {
  // Removing first keeps a repeated call from registering the listener twice.
  StopListeningToExplosion();
  if (!_gameSetting) return;
  _gameSetting->ExplosionTrain.AddListener(*this, &TrainController::Explosion);
  // Kept apart from _gameSetting, which SetGameSetting may replace first, so that removal still
  // reaches the asset holding the listener.
  _explosionSource = _gameSetting;
}

void TrainController::StopListeningToExplosion() {
  if (_explosionSource) _explosionSource->ExplosionTrain.RemoveListener(*this, &TrainController::Explosion);
  _explosionSource.reset();
}

void TrainController::Awake() {
  if (!_gameSetting) _gameSetting = engine::Resources::Load<GameSetting>("GameSetting");
  if (!_gameSetting)
    throw std::logic_error(
        "TrainController: no GameSetting asset; call SetGameSetting or ship "
        "assets/resources/GameSetting.json");
}

void TrainController::OnEnable() {
  MonoCache::OnEnable();
  ListenToExplosion();
}

void TrainController::OnDisable() {
  MonoCache::OnDisable();
  StopListeningToExplosion();
  if (!_cars.empty()) {
    if (RailCar* lead = _cars.front().Get())
      lead->CompletePatch.RemoveListener(*this, &TrainController::OnCompletePatch);
  }
}

void TrainController::OnCompletePatch() {
  if (RailCar* lead = _cars.empty() ? nullptr : _cars.front().Get())
    lead->CompletePatch.RemoveListener(*this, &TrainController::OnCompletePatch);
  // Written directly, since SetCurrentState(StopMove) would raise the level event itself and the
  // call below would repeat it.
  _currentState = TrainState::StopMove;
  GameEvent::CompleteTrainLevel();
}

}  // namespace game
