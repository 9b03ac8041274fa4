// CameraController: camera priorities by game state and view, and the eased widening with the
// train's length. Depends on GameManager, GameSetting, TrainController, engine/camera and
// engine/core Time. Main thread only.
#include "game/flow/CameraController.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetting.h"
#include "game/world/TrainController.h"

namespace game {
namespace {

// Decides which virtual camera is shown, by priority, and eases the view as the train grows. Game
// state and the player's chosen view set the priorities, while InitPlayer and SetCountRail only
// store targets, which GlobalFixedUpdate approaches step by step. The view choice arrives through
// a listener on the game setting, held from enable to disable, and takes effect only while the
// game manager reports the Game state. Cameras, manager and follow point may each be absent, and
// the steps that need them are then skipped.
void SetPriority(const engine::Ref<engine::VirtualCamera>& camera, int priority) {
  if (engine::VirtualCamera* c = camera.Get()) c->SetPriority(priority);
}

// Share of the remaining gap to close in one step: a smoothed delta of 0.02 s gives 0.1, and 0.2 s
// or more gives 1, which lands on the target. Without the upper clamp a long frame would overshoot
// it.
float Ease() { return std::clamp(engine::Time::SmoothDeltaTime() * 5.0f, 0.0f, 1.0f); }

}  // namespace

void CameraController::SetGameManager(GameManager* manager) { _gameManager = engine::Ref<GameManager>(manager); }

void CameraController::SetCameras(engine::VirtualCamera* thirdPerson, engine::VirtualCamera* firstPerson,
                                  engine::VirtualCamera* lobby) {
  _cameraThirdPerson = engine::Ref<engine::VirtualCamera>(thirdPerson);
  _cameraFirstPerson = engine::Ref<engine::VirtualCamera>(firstPerson);
  _cameraLobby = engine::Ref<engine::VirtualCamera>(lobby);
}

// Moves a live subscription to the new setting: the old one is dropped before the pointer changes,
// and nothing is subscribed if the camera was not listening.
void CameraController::SetGameSetting(std::shared_ptr<GameSetting> setting) {
  const bool listening = _listening != nullptr;
  if (listening) StopListeningToSetting();
  _gameSetting = std::move(setting);
  if (listening) ListenToSetting();
}

void CameraController::SetMaxDistanceRail(int count) {
  // SetCountRail divides by this value, so zero must not get in.
  if (count < 1)
    throw std::invalid_argument(fmt::format("CameraController: maxDistanceRail {} must be 1 or more", count));
  _maxDistanceRail = count;
}

void CameraController::Awake() {
  // A setting given before Awake is kept; the shared asset is loaded only when there is none.
  if (!_gameSetting) _gameSetting = engine::Resources::Load<GameSetting>("GameSetting");
}

void CameraController::OnEnable() {
  MonoCache::OnEnable();
  ListenToSetting();
}

void CameraController::OnDisable() {
  MonoCache::OnDisable();
  StopListeningToSetting();
}

void CameraController::ListenToSetting() {
  // The second test keeps a repeated call from adding the listener twice.
  if (!_gameSetting || _listening) return;
  // Remembers the very object subscribed to, so that the removal reaches it even after
  // _gameSetting points elsewhere.
  _listening = _gameSetting;
  _listening->OnSelectedTypeCamera.AddListener(*this, &CameraController::SetTypeCamera);
}

void CameraController::StopListeningToSetting() {
  if (!_listening) return;
  _listening->OnSelectedTypeCamera.RemoveListener(*this, &CameraController::SetTypeCamera);
  _listening.reset();
}

void CameraController::InitPlayer(TrainController& controller) {
  engine::Transform* point = controller.PointFollowCamera();
  _pointFollow = engine::Ref<engine::Transform>(point);
  for (const auto* camera : {&_cameraThirdPerson, &_cameraFirstPerson, &_cameraLobby}) {
    if (engine::VirtualCamera* c = camera->Get()) {
      c->SetFollow(_pointFollow);
      c->SetLookAt(_pointFollow);
    }
  }
  // Sets the targets from the train's present length, so the easing starts towards the right
  // values.
  SetCountRail(controller.CountRailCar());
}

void CameraController::SetCountRail(int count) {
  // The ratio is stored unclamped and limited where it is used. With a maximum of 10, 5 cars give
  // 0.5, halfway between the two ends of both ranges, and 12 cars give 1.2, which counts as 1.
  const float r = static_cast<float>(count) / static_cast<float>(_maxDistanceRail);
  _currentPositionFollow = r;
  _currentFov = _fov.x + (_fov.y - _fov.x) * std::clamp(r, 0.0f, 1.0f);
}

bool CameraController::InGame() const {
  const GameManager* manager = _gameManager.Get();
  return manager != nullptr && manager->CurrentState() == GameState::Game;
}

void CameraController::UpdateGameState(GameState gameState) {
  switch (gameState) {
    case GameState::Lobby:
      if (engine::VirtualCamera* lobby = _cameraLobby.Get()) lobby->SetEnabled(true);
      SetPriority(_cameraLobby, kPriorityShown);
      SetPriority(_cameraFirstPerson, kPriorityIdle);
      SetPriority(_cameraThirdPerson, kPriorityIdle);
      return;
    case GameState::Game:
      // Drops the length-based target back to the start of the range; it stays there until
      // SetCountRail runs again.
      _currentFov = _fov.x;
      if (engine::VirtualCamera* lobby = _cameraLobby.Get()) lobby->SetEnabled(false);
      SetPriority(_cameraLobby, kPriorityIdle);
      // Third person is the starting view. SetTypeCamera then applies the player's choice, but
      // returns early if the manager does not yet report Game, which leaves this view shown.
      SetPriority(_cameraThirdPerson, kPriorityShown);
      if (_gameSetting) SetTypeCamera(_gameSetting->CurrentType());
      return;
    case GameState::BossFait:
    case GameState::LevelFail:
    case GameState::LevelComplete:
      // These states keep the cameras as the previous state left them.
      return;
  }
  throw std::out_of_range(fmt::format("gameState: {} is not a game state", static_cast<int>(gameState)));
}

void CameraController::SetTypeCamera(TypeCamera typeCamera) {
  // A choice made outside the game changes no priority here; UpdateGameState reads the current
  // type when the game starts.
  if (!InGame()) return;
  switch (typeCamera) {
    case TypeCamera::ThirdPersonCamera:
      SetPriority(_cameraFirstPerson, kPriorityIdle);
      SetPriority(_cameraThirdPerson, kPriorityShown);
      return;
    case TypeCamera::FirstPersonCamera:
      SetPriority(_cameraFirstPerson, kPriorityShown);
      SetPriority(_cameraThirdPerson, kPriorityIdle);
      return;
  }
  throw std::out_of_range(fmt::format("typeCamera: {} is not a camera type", static_cast<int>(typeCamera)));
}

void CameraController::GlobalFixedUpdate() {
  if (engine::VirtualCamera* third = _cameraThirdPerson.Get()) {
    const float fov = third->FieldOfView();
    // Closes part of the gap on each call, in every game state: at a share of 0.1, a field of view
    // of 60 with target 70 goes to 61, then 61.9.
    third->SetFieldOfView(fov + (_currentFov - fov) * Ease());
  }
  engine::Transform* point = _pointFollow.Get();
  if (point == nullptr || !InGame()) return;
  const float target =
      _posFollowPoint.x + (_posFollowPoint.y - _posFollowPoint.x) * std::clamp(_currentPositionFollow, 0.0f, 1.0f);
  // Eases from the stored value rather than from the transform, so outside the game the progress
  // is held and later resumes from there.
  _positionZ = _positionZ + (target - _positionZ) * Ease();
  // Overwrites all three local coordinates, so an x or y offset given to the point elsewhere does
  // not last during the game.
  point->SetLocalPosition({0.0f, 0.0f, _positionZ});
}

}  // namespace game
