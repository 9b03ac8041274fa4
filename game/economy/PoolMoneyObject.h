// PoolMoneyObject: the static pool of coins shared by every level. It grows without bound and
// never shrinks; it outlives scenes, and entries whose coins were destroyed with their scene
// stay listed and are skipped. Depends on engine/core Templates and MoneyObject.
// Main thread only.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace game {

class MoneyObject;

class PoolMoneyObject {
 public:
  PoolMoneyObject() = delete;

  // Stores the template and parent, then makes `count` inactive coins.
  static void Init(engine::TemplateRef prefab, engine::Transform* parent, int count);
  // A new inactive coin under the stored parent (the scene root once that is gone), listed
  // last. A template without a MoneyObject on its root is a std::logic_error.
  static MoneyObject& CreateObject();
  // The first listed coin that still exists and is inactive, returned inactive; a new one when
  // there is none. The caller activates it.
  static MoneyObject& GetMoneyObject();

  // Every coin ever made, destroyed ones included, in creation order.
  [[nodiscard]] static const std::vector<engine::Ref<MoneyObject>>& Pool() { return _pool; }
  // Forgets every coin, the template and the parent, so each test starts from a fresh run.
  static void ResetForTests();

 private:
  static inline std::vector<engine::Ref<MoneyObject>> _pool;
  static inline engine::Ref<engine::Transform> _parent;
  static inline engine::TemplateRef _prefab;
};

}  // namespace game
