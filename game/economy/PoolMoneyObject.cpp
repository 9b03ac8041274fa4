// PoolMoneyObject: creation and the free-coin search of the static coin pool. Depends on
// engine/core Templates and MoneyObject. Main thread only.
#include "game/economy/PoolMoneyObject.h"

#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/economy/MoneyObject.h"

namespace game {

void PoolMoneyObject::Init(engine::TemplateRef prefab, engine::Transform* parent, int count) {
  _parent = engine::Ref<engine::Transform>(parent);
  _prefab = std::move(prefab);
  for (int i = 0; i < count; ++i) CreateObject();
}

MoneyObject& PoolMoneyObject::CreateObject() {
  engine::GameObject& object = engine::Instantiate(_prefab, _parent.Get());
  auto* coin = object.GetComponent<MoneyObject>();
  if (coin == nullptr) {
    throw std::logic_error("coin template '" + _prefab.Name() + "' has no MoneyObject on its root; add one");
  }
  object.SetActive(false);
  _pool.emplace_back(coin);
  return *coin;
}

MoneyObject& PoolMoneyObject::GetMoneyObject() {
  for (const engine::Ref<MoneyObject>& entry : _pool) {
    // Coins destroyed with an earlier scene stay listed; only live, idle ones are handed out.
    MoneyObject* coin = entry.Get();
    if (coin != nullptr && !coin->gameObject().ActiveSelf()) return *coin;
  }
  return CreateObject();
}

void PoolMoneyObject::ResetForTests() {
  _pool.clear();
  _parent = nullptr;
  _prefab = engine::TemplateRef();
}

}  // namespace game
