// VirtualCamera: a candidate view for the real camera — priority, follow target with an
// offset, look-at target and lens field of view. The camera brain shows the best candidate.
// Depends on engine/core Behaviour and Transform, CameraRigSystem. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Glm.h"

namespace engine {

// Where the follow offset is measured.
enum class FollowOffsetSpace {
  // Added to the target's world position as is.
  World,
  // Turned by the target's world rotation first (scale ignored), so the view keeps its place
  // behind a turning target.
  TargetLocal,
};

// What a camera shows: where it is, where it looks and how wide.
struct CameraState {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

class VirtualCamera : public Behaviour {
 public:
  // Higher wins; among equal priorities the most recently enabled camera wins.
  [[nodiscard]] int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }

  // The transform whose position (plus the offset) the camera takes; empty keeps the camera's
  // own position.
  [[nodiscard]] const Ref<Transform>& Follow() const { return _follow; }
  void SetFollow(Ref<Transform> target) { _follow = std::move(target); }
  // The transform the camera turns to; empty keeps the camera's own rotation.
  [[nodiscard]] const Ref<Transform>& LookAt() const { return _lookAt; }
  void SetLookAt(Ref<Transform> target) { _lookAt = std::move(target); }

  [[nodiscard]] const Vec3& FollowOffset() const { return _followOffset; }
  void SetFollowOffset(const Vec3& offset) { _followOffset = offset; }
  [[nodiscard]] FollowOffsetSpace OffsetSpace() const { return _offsetSpace; }
  void SetOffsetSpace(FollowOffsetSpace space) { _offsetSpace = space; }

  // Vertical lens field of view in degrees, clamped to [1, 179].
  [[nodiscard]] float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees);

  // The view this camera asks for now, from its targets (or its own transform).
  [[nodiscard]] CameraState State() const;
  // Moves the camera's own transform to State() (the rig does this every late update, so the
  // object shows where the view is).
  void ApplyToTransform();

  // Grows each time the camera is enabled: the tie-break between equal priorities.
  [[nodiscard]] uint64_t EnabledStamp() const { return _enabledStamp; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int _priority = 10;
  Ref<Transform> _follow;
  Ref<Transform> _lookAt;
  Vec3 _followOffset{0.0f};
  FollowOffsetSpace _offsetSpace = FollowOffsetSpace::World;
  float _fieldOfView = 60.0f;
  uint64_t _enabledStamp = 0;
};

}  // namespace engine
