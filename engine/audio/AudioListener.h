// AudioListener: marks the object whose position and orientation 3D sounds are heard from.
// Registers with the AudioSystem while enabled. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
