// VornUiElement: the name tag of a UI element on a direct child of a window, by which the
// window manager finds the element's components. Depends on engine/core Component.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace vorn {

class VornUiElement : public engine::Behaviour {
 public:
  // The element's name (designer value).
  std::string nameElements;

  // True when the element carries this name.
  [[nodiscard]] bool GetElement(const std::string& nameUi) const { return nameElements == nameUi; }
  // The element's component of type T when it has one and carries the name, else null.
  template <class T>
  [[nodiscard]] T* IsType(const std::string& nameUi) const {
    if (!GetElement(nameUi)) return nullptr;
    return GetComponent<T>();
  }
};

}  // namespace vorn
