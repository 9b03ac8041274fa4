// CameraController: switches the level's lobby, first-person and third-person virtual cameras
// by the published game state and the chosen camera view, all following the lead car's camera
// point, and widens the third-person view and moves the point along the car as the train grows.
// Depends on MonoCache, GameManager, GameSetting, TrainController and engine/camera.
// Main thread only.
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/flow/GameState.h"
#include "game/flow/MonoCache.h"
#include "game/flow/TypeCamera.h"

namespace game {

class GameManager;
class GameSetting;
class TrainController;

class CameraController : public MonoCache {
 public:
  // Priority of the camera shown; every other camera gets kPriorityIdle.
  static constexpr int kPriorityShown = 11;
  static constexpr int kPriorityIdle = 10;

  // Points the three cameras at the train's camera point and applies its car count.
  void InitPlayer(TrainController& controller);
  // The train's car count: the third-person field of view and the point's offset to ease to.
  void SetCountRail(int count);
  // The scene binds this to the game manager's OnUpdateGameState: Lobby shows the lobby
  // camera; Game resets the field of view to the shortest train's and shows the chosen view;
  // the other states keep the camera. A value outside the enumeration is a std::out_of_range
  // naming "gameState".
  void UpdateGameState(GameState gameState);
  // Shows the first- or third-person camera, only while the game state is Game; a value
  // outside the enumeration is a std::out_of_range naming "typeCamera".
  void SetTypeCamera(TypeCamera typeCamera);

  // The car ratio: cars / MaxDistanceRail, not clamped.
  [[nodiscard]] float CurrentPositionFollow() const { return _currentPositionFollow; }
  // The field of view the third-person camera eases toward.
  [[nodiscard]] float CurrentFov() const { return _currentFov; }
  // The camera point's local z now.
  [[nodiscard]] float PositionZ() const { return _positionZ; }

  // --- designer data (scene builders and tests) ---
  void SetGameManager(GameManager* manager);
  void SetCameras(engine::VirtualCamera* thirdPerson, engine::VirtualCamera* firstPerson, engine::VirtualCamera* lobby);
  // The tuning asset whose camera view is followed (the shipped "GameSetting" when none is set).
  void SetGameSetting(std::shared_ptr<GameSetting> setting);
  // Third-person field of view for the shortest (x) and the longest (y) train.
  void SetFov(const glm::vec2& fov) { _fov = fov; }
  // Car count at which the field of view and the point's offset reach their y values; a count
  // below 1 is a std::invalid_argument (the ratio would be undefined).
  void SetMaxDistanceRail(int count);
  // The point's local z for the shortest (x) and the longest (y) train.
  void SetPosFollowPoint(const glm::vec2& z) { _posFollowPoint = z; }

 protected:
  void Awake() override;
  // Registers for the physics-step walk and follows the camera-view choice.
  void OnEnable() override;
  // Unregisters and stops following the camera-view choice.
  void OnDisable() override;
  // Eases the third-person field of view and, in Game, the camera point's offset.
  void GlobalFixedUpdate() override;

 private:
  [[nodiscard]] bool InGame() const;
  void ListenToSetting();
  void StopListeningToSetting();

  engine::Ref<GameManager> _gameManager;
  engine::Ref<engine::VirtualCamera> _cameraThirdPerson;
  engine::Ref<engine::VirtualCamera> _cameraFirstPerson;
  engine::Ref<engine::VirtualCamera> _cameraLobby;
  std::shared_ptr<GameSetting> _gameSetting;
  // The asset whose camera-view event this controller listens to while enabled (null otherwise).
  std::shared_ptr<GameSetting> _listening;
  glm::vec2 _fov{50.0f, 70.0f};
  int _maxDistanceRail = 5;
  glm::vec2 _posFollowPoint{0.0f, 0.0f};
  float _currentPositionFollow = 0;
  float _positionZ = 0;
  engine::Ref<engine::Transform> _pointFollow;
  float _currentFov = 50.0f;
};

}  // namespace game
