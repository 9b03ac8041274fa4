// InputActionMap: action lookup, enabling, masks and the per-frame update of its actions.
// Depends on InputAction, InputActionAsset and InputSystem. Main thread only.
#include "engine/input/InputActionMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Identifiers may be written with or without braces.
std::string_view StripBraces(std::string_view id) {
  // The size test must come first, because front() and back() are undefined on an empty view.
  if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
  return id;
}

}  // namespace

// The asset is kept as a plain pointer and not owned. It may be null, in which case the map falls
// back on no asset mask or device list.
InputActionMap::InputActionMap(InputActionAsset* asset, std::string name, std::string id)
    : _asset(asset), _name(std::move(name)), _id(std::move(id)) {}

// Clears the shared flag so that an Update or Disable of this map still on the call stack, holding
// its own copy of the pointer, stops once the callback returns. Unregistering then keeps the input
// system from holding on to a destroyed map.
InputActionMap::~InputActionMap() {
  *_alive = false;
  if (_system != nullptr) _system->UnregisterMap(*this);
}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string id) {
  // Matches ids as well as names, so a new action cannot be named after another action's id.
  if (FindAction(name, false) != nullptr) {
    throw std::invalid_argument(
        fmt::format("input map '{}' already has an action '{}'; give each action its own name", _name, name));
  }
  _actions.push_back(std::make_unique<InputAction>(*this, std::move(name), std::move(id), type));
  return *_actions.back();
}

void InputActionMap::AddBinding(InputBinding binding) {
  // Composite parts name their action too, but only the composite head is checked: parts
  // belong to the head before them.
  if (!binding.isPartOfComposite && FindAction(binding.action, false) == nullptr) {
    throw std::invalid_argument(
        fmt::format("input map '{}': a binding names the action '{}', which the map lacks; "
                    "add the action or fix the binding's \"action\"",
                    _name, binding.action));
  }
  // The vector may reallocate here, so pointers and references into bindings() taken earlier must
  // not be used afterwards.
  _bindings.push_back(std::move(binding));
  InvalidateBindings();
}

// The first match in the order of adding wins, and each action is tested by name and id before the
// next one. Empty ids never match.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  const std::string_view id = StripBraces(nameOrId);
  for (const auto& a : _actions)
    if (EqualsIgnoreCase(a->name(), nameOrId) || (!a->id().empty() && EqualsIgnoreCase(a->id(), id))) return a.get();
  if (throwIfNotFound) {
    throw std::invalid_argument(
        fmt::format("input map '{}' has no action '{}'; check the name against the map file", _name, nameOrId));
  }
  return nullptr;
}

void InputActionMap::Enable() {
  for (const auto& a : _actions) a->Enable();
}

void InputActionMap::Disable() {
  // The local copy keeps the flag readable even after the map is gone. It has to be tested before
  // the loop advances, since _actions is destroyed along with the map.
  const std::shared_ptr<bool> alive = _alive;
  for (const auto& a : _actions) {
    a->Disable();
    if (!*alive) return;
  }
}

bool InputActionMap::enabled() const {
  return std::any_of(_actions.begin(), _actions.end(), [](const auto& a) { return a->enabled(); });
}

void InputActionMap::SetBindingMask(std::optional<InputBinding> mask) {
  _bindingMask = std::move(mask);
  InvalidateBindings();
}

void InputActionMap::SetDevices(std::optional<std::vector<std::string>> devices) {
  _devices = std::move(devices);
  InvalidateBindings();
}

// The map's own mask replaces the asset's; the two are not combined. Setting the map's mask to
// nullopt brings the asset's back into effect.
std::optional<InputBinding> InputActionMap::EffectiveBindingMask() const {
  if (_bindingMask) return _bindingMask;
  if (_asset != nullptr) return _asset->bindingMask();
  return std::nullopt;
}

// The map's list likewise overrides the asset's: with {"Keyboard"} here and {"Mouse"} on the
// asset, only the keyboard passes. An unset list allows every device, but a list that is set and
// has no entries allows none.
bool InputActionMap::DeviceAllowed(std::string_view device) const {
  const std::optional<std::vector<std::string>>& list =
      _devices ? _devices : (_asset != nullptr ? _asset->devices() : _devices);
  if (!list) return true;
  return std::any_of(list->begin(), list->end(), [&](const std::string& d) { return EqualsIgnoreCase(d, device); });
}

void InputActionMap::InvalidateBindings() {
  // Only sets a flag on each action, so several changes in a row stay cheap.
  for (const auto& a : _actions) a->MarkDirty();
}

// Registers with the first enabled action and unregisters with the last. With actions A and B,
// enabling A registers, enabling B and disabling A change nothing, and disabling B unregisters.
// Without a current world nothing is registered, and the next call tries again.
void InputActionMap::OnActionEnabledChanged() {
  const bool on = enabled();
  if (on && _system == nullptr && World::HasCurrent()) {
    _system = &InputSystem::Current();
    _system->RegisterMap(*this);
  } else if (!on && _system != nullptr) {
    _system->UnregisterMap(*this);
    // Must be cleared, or the destructor would unregister a second time and a later enable would
    // skip registration.
    _system = nullptr;
  }
}

void InputActionMap::Update(const InputSystem& system, int frame) {
  // A callback may disable the map or destroy its asset; stop walking the actions then.
  const std::shared_ptr<bool> alive = _alive;
  // Indexing with a fresh size check each round copes with a callback that adds an action, where a
  // reallocation would invalidate iterators. The added action is then updated in the same pass.
  for (size_t i = 0; i < _actions.size(); ++i) {
    _actions[i]->Update(system, frame);
    if (!*alive) return;
  }
}

}  // namespace engine
