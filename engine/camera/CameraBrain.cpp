// CameraBrain: live-camera switching, eased blends and placement of the real camera.
// Depends on CameraRigSystem, engine/render Camera, engine/math. Main thread only.
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/CameraRigSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Slow start, slow end: 3t² − 2t³.
float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

CameraState Mix(const CameraState& a, const CameraState& b, float w) {
  return {a.position + (b.position - a.position) * w, Slerp(a.rotation, b.rotation, w),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * w};
}

}  // namespace

void CameraBrain::UpdateRig(float deltaTime) {
  VirtualCamera* best = World::Current().System<CameraRigSystem>().Best();
  if (best == nullptr) {
    // Nothing to show: the camera stays where the last live view left it.
    _live = nullptr;
    _blending = false;
    return;
  }
  if (_live.Get() != best) {
    if (_hasOutput && _defaultBlend > 0.0f) {
      if (_blending || !_live) {
        _blendFrom = nullptr;
        _blendFromState = _output;
      } else {
        _blendFrom = _live;
        _blendFromState = _live->State();
      }
      _blending = true;
      _blendElapsed = 0.0f;
      _blendDuration = _defaultBlend;
    } else {
      _blending = false;
    }
    _live = best;
  }

  const CameraState target = best->State();
  if (!_blending) {
    Apply(target);
    return;
  }
  if (const VirtualCamera* from = _blendFrom.Get()) _blendFromState = from->State();
  _blendElapsed += deltaTime;
  const float t = std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
  // Frame times summed in floats fall a hair short of the duration; that counts as done.
  if (t >= 1.0f - 1e-5f) {
    _blending = false;
    _blendFrom = nullptr;
    Apply(target);
    return;
  }
  Apply(Mix(_blendFromState, target, EaseInOut(t)));
}

void CameraBrain::Apply(const CameraState& state) {
  _output = state;
  _hasOutput = true;
  transform().SetPositionAndRotation(state.position, state.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(state.fieldOfView);
}

void CameraBrain::OnEnable() { World::Current().System<CameraRigSystem>().Register(*this); }

void CameraBrain::OnDisable() { World::Current().System<CameraRigSystem>().Unregister(*this); }

}  // namespace engine
