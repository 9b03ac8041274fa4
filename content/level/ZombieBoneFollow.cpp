// ZombieBoneFollow: the body's ride on the ragdoll's bone and the put-back at stand-up.
// Depends on engine/core Transform and engine/render Animator. Main thread only.
#include "content/level/ZombieBoneFollow.h"

namespace content {

void ZombieBoneFollow::SetBone(engine::Transform* bone) {
  _bone = engine::Ref<engine::Transform>(bone);
  const engine::Transform& self = transform();
  _restPosition = self.LocalPosition();
  _restRotation = self.LocalRotation();
  if (bone == nullptr) return;
  // Kept in the bone's space, so the offset scales and turns with the zombie.
  _offsetPosition = bone->InverseTransformPoint(self.Position());
  _offsetRotation = glm::inverse(bone->Rotation()) * self.Rotation();
}

void ZombieBoneFollow::SetAnimator(engine::Animator* animator) { _animator = engine::Ref<engine::Animator>(animator); }

void ZombieBoneFollow::AddRestBone(engine::Transform& bone) {
  _restBones.push_back({engine::Ref<engine::Transform>(&bone), bone.LocalPosition(), bone.LocalRotation()});
}

void ZombieBoneFollow::LateUpdate() {
  const engine::Animator* animator = _animator.Get();
  const engine::Transform* bone = _bone.Get();
  if (animator != nullptr && bone != nullptr && !animator->Enabled()) {
    Follow(*bone);
    return;
  }
  if (_following) PutBack();
}

void ZombieBoneFollow::OnDisable() {
  // A zombie goes back to its pool still lying down; it must come out of it standing, with
  // bones whose joints start from their rest pose.
  if (_following) PutBack();
}

void ZombieBoneFollow::Follow(const engine::Transform& bone) {
  _following = true;
  transform().SetPositionAndRotation(bone.TransformPoint(_offsetPosition), bone.Rotation() * _offsetRotation);
}

void ZombieBoneFollow::PutBack() {
  _following = false;
  transform().SetLocalPosition(_restPosition);
  transform().SetLocalRotation(_restRotation);
  // The ragdoll puts positions back by itself but leaves the tumbled rotations.
  for (const RestPose& rest : _restBones) {
    if (engine::Transform* bone = rest.bone.Get()) {
      bone->SetLocalPosition(rest.position);
      bone->SetLocalRotation(rest.rotation);
    }
  }
}

}  // namespace content
