// InputActionAsset: lookups, enabling and masks over the asset's maps.
// Depends on InputActionMap. Main thread only.
#include "engine/input/InputActionAsset.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

InputActionAsset::InputActionAsset(std::string name) : _name(std::move(name)) {}

// The duplicate test goes through FindActionMap, so a new name that equals an existing map's id is
// refused as well, and case differences do not make a name new.
InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
  if (FindActionMap(name, false) != nullptr) {
    throw std::invalid_argument(
        fmt::format("input actions '{}' already have a map '{}'; give each map its own name", _name, name));
  }
  // Each map lives in its own heap allocation, so the reference returned here stays valid when
  // later calls make the vector grow.
  _maps.push_back(std::make_unique<InputActionMap>(this, std::move(name), std::move(id)));
  return *_maps.back();
}

// Braces are dropped only for the id comparison; names are compared with the text as given. Maps
// without an id are skipped in that comparison, otherwise "{}", which strips down to nothing,
// could match them.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  std::string_view id = nameOrId;
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') id = id.substr(1, id.size() - 2);
  for (const auto& m : _maps)
    if (EqualsIgnoreCase(m->name(), nameOrId) || (!m->id().empty() && EqualsIgnoreCase(m->id(), id))) return m.get();
  if (throwIfNotFound) {
    throw std::invalid_argument(
        fmt::format("input actions '{}' have no map '{}'; check the name against the file", _name, nameOrId));
  }
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  InputAction* found = nullptr;
  // The split is at the first slash: "Player/Move/Fast" looks for action "Move/Fast" in map
  // "Player". Text with a slash is never tried against the maps as a bare action name.
  if (const size_t slash = nameOrId.find('/'); slash != std::string_view::npos) {
    if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash), false)) {
      found = map->FindAction(nameOrId.substr(slash + 1), false);
    }
  } else {
    for (const auto& m : _maps)
      if ((found = m->FindAction(nameOrId, false)) != nullptr) break;
  }
  if (found == nullptr && throwIfNotFound) {
    throw std::invalid_argument(fmt::format(
        "input actions '{}' have no action '{}'; use \"Map/Action\" or an action name from the file", _name, nameOrId));
  }
  return found;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (size_t i = 0; i < _schemes.size(); ++i)
    if (EqualsIgnoreCase(_schemes[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool InputActionAsset::Contains(const InputAction& action) const {
  return std::any_of(_maps.begin(), _maps.end(), [&](const auto& m) { return &action.actionMap() == m.get(); });
}

// The index runs on across maps: if the first map has 3 bindings and the second map's first
// binding is the first match, the result is 3.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  action = nullptr;
  int index = 0;
  for (const auto& m : _maps) {
    for (const InputBinding& b : m->bindings()) {
      if (b.MatchesMask(mask)) {
        // Parts belong to the composite head before them.
        std::string_view actionName = b.action;
        if (b.isPartOfComposite) {
          // Walks back from the part to the nearest binding that is not a part and takes the
          // action named there. This relies on parts being stored directly after their head.
          for (const InputBinding* p = &b; p >= m->bindings().data(); --p)
            if (!p->isPartOfComposite) {
              actionName = p->action;
              break;
            }
        }
        action = m->FindAction(actionName, false);
        return index;
      }
      ++index;
    }
  }
  return -1;
}

void InputActionAsset::Enable() {
  for (const auto& m : _maps) m->Enable();
}

void InputActionAsset::Disable() {
  for (const auto& m : _maps) m->Disable();
}

// One enabled action in one map is enough, so true does not mean that everything is enabled. An
// asset without maps reports false.
bool InputActionAsset::enabled() const {
  return std::any_of(_maps.begin(), _maps.end(), [](const auto& m) { return m->enabled(); });
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
  _bindingMask = std::move(mask);
  // Maps with a mask of their own are marked too, although their effective mask has not changed.
  for (const auto& m : _maps) m->InvalidateBindings();
}

void InputActionAsset::SetDevices(std::optional<std::vector<std::string>> devices) {
  _devices = std::move(devices);
  for (const auto& m : _maps) m->InvalidateBindings();
}

}  // namespace engine
