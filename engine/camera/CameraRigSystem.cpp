// CameraRigSystem: camera and brain registries, the choice of the best camera, the late update.
// Depends on VirtualCamera, CameraBrain, Time. Main thread only.
#include "engine/camera/CameraRigSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"

namespace engine {

uint64_t CameraRigSystem::Register(VirtualCamera& camera) {
  Unregister(camera);
  _cameras.push_back(&camera);
  return _nextStamp++;
}

void CameraRigSystem::Unregister(VirtualCamera& camera) { std::erase(_cameras, &camera); }

void CameraRigSystem::Register(CameraBrain& brain) {
  Unregister(brain);
  _brains.push_back(&brain);
}

void CameraRigSystem::Unregister(CameraBrain& brain) { std::erase(_brains, &brain); }

VirtualCamera* CameraRigSystem::Best() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : _cameras) {
    if (best == nullptr || camera->Priority() > best->Priority() ||
        (camera->Priority() == best->Priority() && camera->EnabledStamp() > best->EnabledStamp()))
      best = camera;
  }
  return best;
}

void CameraRigSystem::OnLateUpdate() {
  for (VirtualCamera* camera : _cameras) camera->ApplyToTransform();
  // A brain's update touches only its own object, so the list cannot change meanwhile.
  for (CameraBrain* brain : _brains) brain->UpdateRig(Time::DeltaTime());
}

}  // namespace engine
