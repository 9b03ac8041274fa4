// CameraBrain: put on the real camera's object, it shows the best virtual camera — the
// enabled one of highest priority, the most recently enabled among equals — and blends
// position, rotation and field of view from the previous one over DefaultBlend() seconds
// (ease in and out; 0 cuts). Driven by CameraRigSystem after the late hooks. Depends on
// VirtualCamera, engine/render Camera. Main thread only.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class CameraBrain : public Behaviour {
 public:
  // Seconds of a blend between two live cameras (default 2); 0 or less switches at once.
  [[nodiscard]] float DefaultBlend() const { return _defaultBlend; }
  void SetDefaultBlend(float seconds) { _defaultBlend = seconds; }

  // The virtual camera now shown (the target of a blend in progress); empty before the first.
  [[nodiscard]] const Ref<VirtualCamera>& ActiveVirtualCamera() const { return _live; }
  // True while a blend towards the active camera is under way.
  [[nodiscard]] bool IsBlending() const { return _blending; }
  // The view the brain put on its camera at the last update.
  [[nodiscard]] const CameraState& Output() const { return _output; }

  // Picks the live camera, advances the blend by deltaTime and places the camera; the rig
  // system calls this once per frame with the frame's game time.
  void UpdateRig(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(const CameraState& state);

  float _defaultBlend = 2.0f;
  Ref<VirtualCamera> _live;
  bool _blending = false;
  float _blendElapsed = 0.0f;
  float _blendDuration = 0.0f;
  // The blend starts from this camera while it lives, else from the frozen snapshot (a blend
  // interrupted by another switch, or following a camera that is gone, starts from the view
  // shown at that moment).
  Ref<VirtualCamera> _blendFrom;
  CameraState _blendFromState;
  CameraState _output;
  bool _hasOutput = false;  // the first view is cut to, not blended into
};

}  // namespace engine
