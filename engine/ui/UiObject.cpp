// UiObject: creation through GameObject::CreateWith<RectTransform>.
// Depends on engine/core GameObject. Main thread only.
#include "engine/ui/UiObject.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine::ui {

GameObject& UiObject::Create(std::string name, Transform* parent) {
  GameObject& go = GameObject::CreateWith<RectTransform>(std::move(name));
  // Without a parent the object stays where CreateWith put it.
  if (parent != nullptr) go.transform().SetParent(parent, false);
  return go;
}

RectTransform& UiObject::Rect(GameObject& object) {
  // Casting a pointer yields null on a mismatch instead of std::bad_cast, which lets the error
  // below name the object and the remedy.
  auto* rt = dynamic_cast<RectTransform*>(&object.transform());
  if (rt == nullptr) {
    throw std::logic_error(
        fmt::format("'{}' has a plain Transform; create UI objects with UiObject::Create", object.Name()));
  }
  return *rt;
}

}  // namespace engine::ui
