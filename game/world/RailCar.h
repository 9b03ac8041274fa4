// RailCar: one train car on the rail — the lead car rides it and reports progress and the end,
// a following car keeps its offset; holds turret mounts, camera point, purchase effect, explosion.
// Depends on TrainController, GameSetting, GameEvent, engine/spline, engine/feedback. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SerialEvent.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/spline/Spline.h"
#include "game/combat/TurretPoint.h"
#include "game/flow/GameSetting.h"
#include "game/flow/MonoCache.h"
#include "game/world/RailExplosion.h"

namespace game {

class TrainController;

class RailCar : public MonoCache {
 public:
  // Raised when the car's position reaches the end of its range (and, for the lead car, when
  // its progress reaches 1: the lead car raises it twice in the step it arrives).
  engine::SerialEvent<> CompletePatch;

  // Joins the train: stores the train, the rail and the car in front (null for the lead car),
  // puts the car under the rail's object and places it — a following car at Progress(), the
  // lead car at currentPosition.
  void Init(TrainController& controller, engine::Spline* spline, float currentPosition, RailCar* parentCar);
  // Where the car belongs: the car in front's position plus this car's offset, or the lead
  // car's own position; clamped to [0, rail length].
  [[nodiscard]] float Progress() const;
  // This car's offset from the car in front (0 for the lead car).
  [[nodiscard]] float GetOffset() const;
  // Stores the range [startPosition, endPosition] the car rides.
  void SetLocationData(float startPosition, float endPosition);

  // Distance along the rail.
  [[nodiscard]] float CurrentPosition() const { return _currentPosition; }
  // Clamps to [0, end of range], stores, updates the progress, then either reports the end of
  // the range (log line and CompletePatch) or places the car on the rail.
  void SetCurrentPosition(float value);
  // (position - start) / (end - start).
  [[nodiscard]] float CurrentProgress() const { return _currentProgress; }
  // Stores the progress; the lead car publishes it with GameEvent::UpdateProgressLevel and
  // raises CompletePatch from 1 on.
  void SetCurrentProgress(float value);

  // Places the car at its position on the rail and eases its rotation toward the rail's.
  void Move();
  // Plays the purchase feedback and restarts the purchase effect.
  void Buy();

  // The turret mounts, in template order.
  [[nodiscard]] const std::vector<engine::Ref<TurretPoint>>& Points() const { return _turretPoints; }
  // The camera follow point, or null.
  [[nodiscard]] engine::Transform* PointFollowCamera() const { return _pointFollowCamera.Get(); }
  // The car's explosion, or null.
  [[nodiscard]] RailExplosion* Explosion() const { return _explosion.Get(); }
  // The car in front, or null for the lead car.
  [[nodiscard]] RailCar* Parent() const { return _parent.Get(); }
  // The train the car belongs to, or null before Init.
  [[nodiscard]] TrainController* Controller() const { return _controller.Get(); }
  // Start of the range, a distance along the rail.
  [[nodiscard]] float StartPosition() const { return _startPosition; }
  // End of the range, a distance along the rail.
  [[nodiscard]] float EndPosition() const { return _endPosition; }

  // Template data: offset from the car in front along the rail; negative for a car that trails.
  void SetOffsetZ(float offset) { _offsetZ = offset; }
  [[nodiscard]] float OffsetZ() const { return _offsetZ; }
  // Added to the rail's position when the car is placed (rail space).
  void SetGlobalOffset(const glm::vec3& offset) { _globalOffset = offset; }
  [[nodiscard]] const glm::vec3& GlobalOffset() const { return _globalOffset; }
  // Appends a turret mount.
  void AddTurretPoint(TurretPoint& point) { _turretPoints.emplace_back(&point); }
  // The point the cameras follow while this car leads.
  void SetPointFollowCamera(engine::Transform* point) { _pointFollowCamera = engine::Ref<engine::Transform>(point); }
  // The feedback played by Buy.
  void SetFeedbackBuy(engine::FeedbackPlayer* feedback) {
    _feedbackBuy = engine::Ref<engine::FeedbackPlayer>(feedback);
  }
  [[nodiscard]] engine::FeedbackPlayer* FeedbackBuy() const { return _feedbackBuy.Get(); }
  // The effect object Buy restarts.
  void SetEffectBuy(engine::GameObject* effect) { _effectBuy = engine::Ref<engine::GameObject>(effect); }
  [[nodiscard]] engine::GameObject* EffectBuy() const { return _effectBuy.Get(); }
  // The car's explosion, usually on the car's own object.
  void SetExplosion(RailExplosion* explosion) { _explosion = engine::Ref<RailExplosion>(explosion); }
  // The tuning asset; the shipped one is loaded at creation when none was set.
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _gameSetting = std::move(setting); }

 protected:
  // Loads the tuning when missing.
  void Awake() override;
  // Advances the lead car, or makes a following car catch up, while the train moves.
  void GlobalFixedUpdate() override;

 private:
  // True for the car without a car in front.
  [[nodiscard]] bool IsLead() const;

  std::shared_ptr<GameSetting> _gameSetting;
  engine::Ref<RailCar> _parent;
  float _offsetZ = 0;
  glm::vec3 _globalOffset{0.0f};
  std::vector<engine::Ref<TurretPoint>> _turretPoints;
  engine::Ref<engine::Transform> _pointFollowCamera;
  engine::Ref<engine::FeedbackPlayer> _feedbackBuy;
  engine::Ref<engine::GameObject> _effectBuy;
  engine::Ref<RailExplosion> _explosion;
  float _startPosition = 0;
  float _endPosition = 0;
  float _currentPosition = 0;
  engine::Ref<TrainController> _controller;
  float _currentProgress = 0;
  engine::Ref<engine::Spline> _spline;
};

}  // namespace game
