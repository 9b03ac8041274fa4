// PoolGameObject: warm-up, free-object search and growth. Depends on engine/core Templates.
// Main thread only.
#include "game/combat/PoolGameObject.h"

#include <utility>

namespace game {

PoolGameObject::PoolGameObject(engine::TemplateRef prefab, engine::Transform* content, int sizePool)
    : _prefab(std::move(prefab)), _content(content) {
  for (int i = 0; i < sizePool; ++i) CreateObject();
}

engine::GameObject& PoolGameObject::GetFreeObject() {
  for (const engine::Ref<engine::GameObject>& entry : _pool) {
    // The object's own flag, not its hierarchy state: an object switched on under an inactive
    // parent is busy. An object someone else destroyed is never handed out again.
    engine::GameObject* object = entry.Get();
    if (object != nullptr && !object->ActiveSelf()) {
      object->SetActive(true);
      return *object;
    }
  }
  engine::GameObject& created = CreateObject();
  created.SetActive(true);
  return created;
}

engine::GameObject& PoolGameObject::CreateObject() {
  engine::GameObject& object = engine::Instantiate(_prefab, _content.Get());
  object.SetActive(false);
  _pool.emplace_back(&object);
  return object;
}

}  // namespace game
