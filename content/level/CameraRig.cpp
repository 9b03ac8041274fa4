// CameraRig: the level's three virtual cameras and their tuning. The train's camera point sits
// on the lead car; the third-person camera looks at it from high behind, the point moves from
// ahead of the lead car (so the zombies in front show) back along the train as it grows, and
// the view widens. Depends on engine/camera, game/flow. Main thread only.
#include "content/level/CameraRig.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameManager.h"

namespace content {
namespace {

// Seconds of a blend between two live cameras (lobby to ride, first to third person).
constexpr float kBlendSeconds = 1.0f;
// Third-person field of view for a train of one car and for kLongestTrain cars.
constexpr glm::vec2 kThirdPersonFov{55.0f, 72.0f};
// The longest train the rail-car card builds (two default cars and four bought ones).
constexpr int kLongestTrain = 6;
// The camera point's local z on the lead car for the shortest and the longest train: ahead of
// a short train, so the zombies in front show; back towards the middle of a long one (the ride
// always starts at the shortest train's field of view, so the point does the work).
constexpr glm::vec2 kFollowPointZ{4.0f, -12.0f};

engine::VirtualCamera& Virtual(const char* name, const glm::vec3& offset, float fieldOfView) {
  engine::GameObject& object = engine::GameObject::Create(name);
  auto& camera = object.AddComponent<engine::VirtualCamera>();
  camera.SetFollowOffset(offset);
  camera.SetOffsetSpace(engine::FollowOffsetSpace::TargetLocal);
  camera.SetFieldOfView(fieldOfView);
  camera.SetPriority(game::CameraController::kPriorityIdle);
  return camera;
}

}  // namespace

CameraRig BuildCameraRig(engine::Camera& camera, game::GameManager& gameManager) {
  auto& brain = camera.gameObject().AddComponent<engine::CameraBrain>();
  brain.SetDefaultBlend(kBlendSeconds);

  // High behind the point: the lead car's point lies ahead of it, so the view reaches from the
  // last car to well in front of the train.
  engine::VirtualCamera& third = Virtual("CameraThirdPerson", {0.0f, 24.0f, -17.0f}, kThirdPersonFov.x);
  // On the lead car's roof, looking ahead along the rail.
  engine::VirtualCamera& first = Virtual("CameraFirstPerson", {0.0f, 3.0f, -7.0f}, 65.0f);
  // Beside the standing train, for the lobby.
  engine::VirtualCamera& lobby = Virtual("CameraLobby", {13.0f, 6.0f, -8.0f}, 50.0f);

  engine::GameObject& object = engine::GameObject::Create("CameraController");
  object.SetActive(false);
  auto& controller = object.AddComponent<game::CameraController>();
  controller.SetGameManager(&gameManager);
  controller.SetCameras(&third, &first, &lobby);
  controller.SetFov(kThirdPersonFov);
  controller.SetMaxDistanceRail(kLongestTrain);
  controller.SetPosFollowPoint(kFollowPointZ);
  gameManager.OnUpdateGameState.AddPersistentListener(controller, &game::CameraController::UpdateGameState);
  object.SetActive(true);

  CameraRig rig;
  rig.controller = engine::Ref<game::CameraController>(&controller);
  rig.thirdPerson = engine::Ref<engine::VirtualCamera>(&third);
  rig.firstPerson = engine::Ref<engine::VirtualCamera>(&first);
  rig.lobby = engine::Ref<engine::VirtualCamera>(&lobby);
  return rig;
}

}  // namespace content
