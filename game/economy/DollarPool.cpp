// DollarPool: creation and the free-icon search. Depends on engine/core Templates and
// DollarObject. Main thread only.
#include "game/economy/DollarPool.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/economy/DollarObject.h"

namespace game {

// Fills the pool with inactive icons, which are then handed out by their active flag alone, with a
// new one appended when none is free. Nothing marks an icon as taken, so two requests with no
// activation between them can return the same icon.
void DollarPool::Awake() { LoadPool(); }

void DollarPool::LoadPool() {
  for (int i = 0; i < _startSize; ++i) CreateDollar();
}

DollarObject& DollarPool::CreateDollar() {
  engine::Transform* parent = _content ? _content.Get() : &transform();
  engine::GameObject& object = engine::Instantiate(_prefab, parent);
  auto* icon = object.GetComponent<DollarObject>();
  if (icon == nullptr) {
    throw std::logic_error("dollar icon template '" + _prefab.Name() + "' has no DollarObject on its root; add one");
  }
  _pool.emplace_back(icon);
  object.SetActive(false);
  return *icon;
}

DollarObject& DollarPool::GetFreeDollar() {
  for (const engine::Ref<DollarObject>& entry : _pool) {
    DollarObject* icon = entry.Get();
    // An entry whose reference yields null is passed over but stays listed.
    if (icon != nullptr && !icon->gameObject().ActiveSelf()) return *icon;
  }
  return CreateDollar();
}

}  // namespace game
