// MoneyUiPool: the level's pool of floating money texts, made under the pool's own object. A
// request gets the first inactive text in list order, activated, or a new one; the pool never
// shrinks. Depends on engine/core Templates and MoneyObjectUi. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace game {

class MoneyObjectUi;

class MoneyUiPool : public engine::Behaviour {
 public:
  // Makes the start size of texts again (the creation does this already).
  void LoadPool();
  // A new inactive text under this object, listed last. A template without a MoneyObjectUi on
  // its root is a std::logic_error.
  MoneyObjectUi& CreateObject();
  // The first listed text whose object is inactive, activated; a new one, activated, when
  // every text is still showing.
  MoneyObjectUi& GetFreeObject();

  // --- designer data (template builders and tests), set before creation ---
  // The text template.
  void SetPrefab(engine::TemplateRef prefab) { _prefab = std::move(prefab); }
  // Texts made when the pool is created.
  void SetStartSize(int size) { _startSize = size; }

  // Every text the pool has made, in creation order.
  [[nodiscard]] const std::vector<engine::Ref<MoneyObjectUi>>& Objects() const { return _pool; }

 protected:
  // Makes the start size of texts.
  void Awake() override;

 private:
  engine::TemplateRef _prefab;
  int _startSize = 0;
  std::vector<engine::Ref<MoneyObjectUi>> _pool;
};

}  // namespace game
