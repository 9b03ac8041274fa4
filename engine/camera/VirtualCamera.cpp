// VirtualCamera: the view from its targets and registration with the rig.
// Depends on CameraRigSystem, engine/math. Main thread only.
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/camera/CameraRigSystem.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"

namespace engine {

void VirtualCamera::SetFieldOfView(float degrees) { _fieldOfView = std::clamp(degrees, 1.0f, 179.0f); }

CameraState VirtualCamera::State() const {
  const Transform& own = transform();
  CameraState state;
  state.fieldOfView = _fieldOfView;
  state.position = own.Position();
  state.rotation = own.Rotation();
  if (const Transform* follow = _follow.Get()) {
    const Vec3 offset = _offsetSpace == FollowOffsetSpace::World ? _followOffset : follow->Rotation() * _followOffset;
    state.position = follow->Position() + offset;
  }
  if (const Transform* target = _lookAt.Get()) {
    const Vec3 direction = target->Position() - state.position;
    // Standing on the target leaves no direction to look along: keep the current rotation.
    if (glm::dot(direction, direction) > 1e-10f) state.rotation = LookRotation(direction);
  }
  return state;
}

void VirtualCamera::ApplyToTransform() {
  const CameraState state = State();
  transform().SetPositionAndRotation(state.position, state.rotation);
}

void VirtualCamera::OnEnable() { _enabledStamp = World::Current().System<CameraRigSystem>().Register(*this); }

void VirtualCamera::OnDisable() { World::Current().System<CameraRigSystem>().Unregister(*this); }

}  // namespace engine
