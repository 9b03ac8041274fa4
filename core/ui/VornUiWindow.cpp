// VornUiWindow: instantiation and showing of one window. Depends on engine/core Templates.
// Main thread only.
#include "core/ui/VornUiWindow.h"

#include "engine/core/Transform.h"

namespace vorn {

void VornUiWindow::Init(engine::Transform* parent) {
  // The reference turns null once the instance is destroyed, so a later Init builds a new one and
  // collects its elements again.
  if (_initWindow) return;
  engine::GameObject& instance = engine::Instantiate(prefabWindow, parent, false);
  _initWindow = &instance;
  // Must follow the assignment of _initWindow: GetAllElements reads the instance from there and
  // would return an empty list before it.
  _elements = GetAllElements();
  instance.SetActive(false);
}

std::vector<engine::Ref<VornUiElement>> VornUiWindow::GetAllElements() const {
  std::vector<engine::Ref<VornUiElement>> elements;
  engine::GameObject* instance = _initWindow.Get();
  if (instance == nullptr) return elements;
  engine::Transform& root = instance->transform();
  for (int i = 0; i < root.ChildCount(); ++i) {
    // Children without the tag are skipped, so positions in the list can differ from child
    // indices. _elements keeps the result from Init and does not follow children added later.
    if (VornUiElement* element = root.GetChild(i).gameObject().GetComponent<VornUiElement>())
      elements.emplace_back(element);
  }
  return elements;
}

void VornUiWindow::ChangeState(bool state) {
  if (engine::GameObject* instance = _initWindow.Get()) instance->SetActive(state);
}

}  // namespace vorn
