// DollarPool: the level's pool of dollar icons, made under a content transform. A request gets
// the first inactive icon in list order, or a new one; the pool never shrinks. Depends on
// engine/core Templates and DollarObject. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace game {

class DollarObject;

class DollarPool : public engine::Behaviour {
 public:
  // Makes the start size of icons again (the creation does this already).
  void LoadPool();
  // A new inactive icon under the content transform, listed last. A template without a
  // DollarObject on its root is a std::logic_error.
  DollarObject& CreateDollar();
  // The first listed icon whose object is inactive, returned inactive; a new one when none is.
  // The caller activates it.
  DollarObject& GetFreeDollar();

  // --- designer data (template builders and tests), set before creation ---
  // Icons made when the pool is created.
  void SetStartSize(int size) { _startSize = size; }
  // The icon template.
  void SetPrefab(engine::TemplateRef prefab) { _prefab = std::move(prefab); }
  // Parent of the icons (this object when none is set).
  void SetContent(engine::Transform* content) { _content = engine::Ref<engine::Transform>(content); }

  // Every icon the pool has made, in creation order.
  [[nodiscard]] const std::vector<engine::Ref<DollarObject>>& Objects() const { return _pool; }

 protected:
  // Makes the start size of icons.
  void Awake() override;

 private:
  int _startSize = 0;
  engine::TemplateRef _prefab;
  engine::Ref<engine::Transform> _content;
  std::vector<engine::Ref<DollarObject>> _pool;
};

}  // namespace game
