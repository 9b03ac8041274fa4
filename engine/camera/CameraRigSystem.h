// CameraRigSystem: the camera module's world system — the enabled virtual cameras and brains,
// the choice of the best camera, and each brain's update after the late hooks (so targets
// moved in LateUpdate are followed the same frame). Depends on WorldSystem, VirtualCamera,
// CameraBrain. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class VirtualCamera;
class CameraBrain;

class CameraRigSystem : public WorldSystem {
 public:
  // Registration from the components' enable and disable hooks; Register returns the
  // camera's enable stamp.
  uint64_t Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);

  // The enabled camera of highest priority, the most recently enabled among equals; null
  // when none is enabled.
  [[nodiscard]] VirtualCamera* Best() const;
  [[nodiscard]] const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }

  void OnLateUpdate() override;

 private:
  std::vector<VirtualCamera*> _cameras;
  std::vector<CameraBrain*> _brains;
  uint64_t _nextStamp = 1;
};

}  // namespace engine
