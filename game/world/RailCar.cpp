// RailCar: placement on the rail, the lead car's advance and the end-of-range report.
// Depends on TrainController, GameEvent, GameSetting, engine/spline Spline, engine/core Time
// and Log. Main thread only.
#include "game/world/RailCar.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/flow/GameEvent.h"
#include "game/world/TrainController.h"

namespace game {

namespace {

// Lower bound first, as the tuning tools clamp: a range whose end lies below 0 yields 0.
float ClampToRange(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace

void RailCar::Init(TrainController& controller, engine::Spline* spline, float currentPosition, RailCar* parentCar) {
  _controller = engine::Ref<TrainController>(controller);
  _spline = engine::Ref<engine::Spline>(spline);
  _parent = engine::Ref<RailCar>(parentCar);
  if (spline != nullptr) transform().SetParent(&spline->transform());
  if (parentCar != nullptr) currentPosition = Progress();
  SetCurrentPosition(currentPosition);
}

bool RailCar::IsLead() const {
  // By identity, not liveness: a car whose front car is gone never starts publishing progress.
  return _parent.Raw() == nullptr;
}

float RailCar::Progress() const {
  float value = _currentPosition;
  if (const RailCar* parent = _parent.Get()) value = parent->_currentPosition + _offsetZ;
  const engine::Spline* spline = _spline.Get();
  const float length = spline != nullptr ? spline->Length() : 0.0f;
  return ClampToRange(value, 0.0f, length);
}

float RailCar::GetOffset() const { return IsLead() ? 0.0f : _offsetZ; }

void RailCar::SetLocationData(float startPosition, float endPosition) {
  _startPosition = startPosition;
  _endPosition = endPosition;
}

void RailCar::SetCurrentPosition(float value) {
  // The lower bound is the rail's start, not the range's: following cars may sit behind it.
  value = ClampToRange(value, 0.0f, _endPosition);
  _currentPosition = value;
  SetCurrentProgress((value - _startPosition) / (_endPosition - _startPosition));
  if (_endPosition <= _currentPosition) {
    // At the end the car keeps its last placement.
    engine::Log::Info("Complete RailCar Level!!!");
    CompletePatch.Invoke();
  } else {
    Move();
  }
}

void RailCar::SetCurrentProgress(float value) {
  _currentProgress = value;
  if (!IsLead()) return;
  GameEvent::UpdateProgressLevel(value);
  if (value >= 1.0f) CompletePatch.Invoke();
}

void RailCar::Move() {
  const engine::Spline* spline = _spline.Get();
  if (spline == nullptr) return;
  // The car lives under the rail's object, so it is placed in the rail's own space.
  const engine::SplineSample sample = spline->SampleLocal(_currentPosition);
  engine::Transform& t = transform();
  t.SetLocalPosition(sample.position + _globalOffset);
  // Eased, so a bend turns the car over a few frames instead of snapping it.
  const float blend = std::clamp(engine::Time::SmoothDeltaTime() * 5.0f, 0.0f, 1.0f);
  t.SetLocalRotation(glm::normalize(glm::slerp(t.LocalRotation(), sample.rotation, blend)));
}

void RailCar::Buy() {
  if (engine::FeedbackPlayer* feedback = _feedbackBuy.Get()) feedback->PlayFeedbacks();
  if (engine::GameObject* effect = _effectBuy.Get()) {
    // Off and on again restarts an effect that is still playing.
    effect->SetActive(false);
    effect->SetActive(true);
  }
}

void RailCar::Awake() {
  if (!_gameSetting) _gameSetting = engine::Resources::Load<GameSetting>("GameSetting");
  if (!_gameSetting)
    throw std::logic_error(
        "RailCar: no GameSetting asset; call SetGameSetting or ship "
        "assets/resources/GameSetting.json");
}

void RailCar::GlobalFixedUpdate() {
  const TrainController* controller = _controller.Get();
  if (controller == nullptr || controller->CurrentState() != TrainState::Move || !_spline) return;
  if (!IsLead()) {
    SetCurrentPosition(Progress());
    return;
  }
  // The fixed step, not the frame time: the train covers the same rail per simulated second
  // whatever the frame rate.
  const float speed = _gameSetting->SpeedMoveTrain() * _gameSetting->CurveSpeed().Evaluate(_currentProgress);
  SetCurrentPosition(_currentPosition + engine::Time::FixedDeltaTime() * speed);
}

}  // namespace game
