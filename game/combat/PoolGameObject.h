// PoolGameObject: a pool of template instances that are deactivated instead of destroyed.
// A request gets the first inactive object in list order, or a new one when every object
// is busy; the pool never shrinks. Owned by the component that creates it; the objects
// themselves belong to the world. Depends on engine/core Templates and GameObject.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace game {

class PoolGameObject {
 public:
  // Makes `sizePool` inactive objects of `prefab` under `content` (the scene root when null).
  PoolGameObject(engine::TemplateRef prefab, engine::Transform* content, int sizePool);

  // The first object whose own active flag is off, activated; a new one when none is.
  engine::GameObject& GetFreeObject();
  // A new inactive object under the pool's parent, appended to the pool.
  engine::GameObject& CreateObject();

  // Every object the pool has made, active or not, in creation order.
  [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Objects() const { return _pool; }

 private:
  engine::TemplateRef _prefab;
  engine::Ref<engine::Transform> _content;
  std::vector<engine::Ref<engine::GameObject>> _pool;
};

}  // namespace game
