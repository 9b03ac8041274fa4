// VornUiWindow: a window asset of the window manager — the template of one screen, its one
// instance for the run and the named elements among the instance's direct children.
// Depends on engine/core Resources, Templates and VornUiElement. Main thread only.
#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "core/ui/VornUiElement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"

namespace vorn {

class VornUiWindow : public engine::Asset<VornUiWindow> {
 public:
  // The window's template.
  engine::TemplateRef prefabWindow;

  // The instance (null until Init, or once destroyed).
  [[nodiscard]] engine::GameObject* InitWindow() const { return _initWindow.Get(); }
  void SetInitWindow(engine::GameObject* value) { _initWindow = value; }
  // The named elements of the instance, in child order.
  [[nodiscard]] const std::vector<engine::Ref<VornUiElement>>& ListVornUiElements() const { return _elements; }
  void SetListVornUiElements(std::vector<engine::Ref<VornUiElement>> value) { _elements = std::move(value); }

  // Instantiates the template under the parent, collects its elements and hides it; nothing
  // when the instance exists already.
  void Init(engine::Transform* parent);
  // A new list of the elements on the instance's direct children (deeper ones are not
  // elements); empty without an instance.
  [[nodiscard]] std::vector<engine::Ref<VornUiElement>> GetAllElements() const;
  // Shows or hides the instance when it exists.
  void ChangeState(bool state);

 private:
  engine::Ref<engine::GameObject> _initWindow;
  std::vector<engine::Ref<VornUiElement>> _elements;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornUiWindow> {
  static constexpr std::string_view Name = "VornUiWindow";
  static constexpr auto List = std::make_tuple(engine::Field("prefabWindow", &vorn::VornUiWindow::prefabWindow));
};
