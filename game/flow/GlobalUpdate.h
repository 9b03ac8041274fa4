// GlobalUpdate: the driver component of the level scene that calls every registered
// MonoCache's GlobalUpdate each frame and GlobalFixedUpdate each physics step. Depends on
// MonoCache. Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GlobalUpdate : public engine::Behaviour {
 protected:
  // Walks the list with GlobalUpdate.
  void Update() override;
  // Walks the list with GlobalFixedUpdate.
  void FixedUpdate() override;
};

}  // namespace game
