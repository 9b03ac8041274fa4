// FollowCamera: the per-frame turn. Depends on engine/render Camera and engine/core Transform.
// Main thread only.
#include "game/ui/FollowCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void FollowCamera::Awake() { _camera = engine::Ref<engine::Camera>(engine::Camera::main()); }

void FollowCamera::Update() {
  const engine::Camera* camera = _camera.Get();
  if (camera == nullptr) return;
  const glm::quat rotation = camera->transform().Rotation();
  engine::Transform& self = transform();
  self.LookAt(self.Position() + rotation * glm::vec3(0.0f, 0.0f, 1.0f), rotation * glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace game
