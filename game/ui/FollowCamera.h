// FollowCamera: a billboard that keeps its object facing the way the main camera faces.
// Depends on engine/render Camera. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class FollowCamera : public engine::Behaviour {
 public:
  // The camera faced: the main camera at creation, or null when there is none.
  [[nodiscard]] engine::Camera* FacedCamera() const { return _camera.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Camera> _camera;
};

}  // namespace game
