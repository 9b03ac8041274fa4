// MoneyUiPool: creation and the free-text search. Depends on engine/core Templates and
// MoneyObjectUi. Main thread only.
#include "game/economy/MoneyUiPool.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/economy/MoneyObjectUi.h"

namespace game {

// Hands out floating texts, treating an inactive object as a free one. Awake fills the list
// through LoadPool and CreateObject; GetFreeObject searches it and falls back to CreateObject.
// There is no release call: a text becomes free again once its object is deactivated.
void MoneyUiPool::Awake() { LoadPool(); }

void MoneyUiPool::LoadPool() {
  for (int i = 0; i < _startSize; ++i) CreateObject();
}

MoneyObjectUi& MoneyUiPool::CreateObject() {
  engine::GameObject& object = engine::Instantiate(_prefab, &transform());
  auto* text = object.GetComponent<MoneyObjectUi>();
  if (text == nullptr) {
    throw std::logic_error("money text template '" + _prefab.Name() + "' has no MoneyObjectUi on its root; add one");
  }
  _pool.emplace_back(text);
  object.SetActive(false);
  return *text;
}

MoneyObjectUi& MoneyUiPool::GetFreeObject() {
  for (const engine::Ref<MoneyObjectUi>& entry : _pool) {
    MoneyObjectUi* text = entry.Get();
    // A destroyed text stays listed as a null entry, so the null test must come before
    // gameObject().
    if (text != nullptr && !text->gameObject().ActiveSelf()) {
      text->gameObject().SetActive(true);
      return *text;
    }
  }
  MoneyObjectUi& created = CreateObject();
  created.gameObject().SetActive(true);
  return created;
}

}  // namespace game
