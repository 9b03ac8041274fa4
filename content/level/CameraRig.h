// CameraRig: the level's camera rig — the brain on the main camera, the lobby, first-person and
// third-person virtual cameras and the CameraController that switches them, with the tuning
// that keeps the whole train and the zombies ahead of it in view. Depends on game/flow
// CameraController and GameManager, engine/camera. Main thread only.
#pragma once

#include "engine/core/Object.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

namespace game {
class CameraController;
class GameManager;
}  // namespace game

namespace content {

struct CameraRig {
  engine::Ref<game::CameraController> controller;
  engine::Ref<engine::VirtualCamera> thirdPerson;
  engine::Ref<engine::VirtualCamera> firstPerson;
  engine::Ref<engine::VirtualCamera> lobby;
};

// Builds the rig into the active scene: a brain on `camera`, the three virtual cameras and the
// controller, bound to the game manager's state (a scene binding) and reading it.
CameraRig BuildCameraRig(engine::Camera& camera, game::GameManager& gameManager);

}  // namespace content
