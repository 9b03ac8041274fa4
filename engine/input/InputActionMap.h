// InputActionMap: a named group of actions and their bindings, enabled and disabled together;
// registered with the world's InputSystem while any of its actions is enabled.
// Depends on InputAction and InputBinding. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputActionAsset;
class InputSystem;

class InputActionMap {
 public:
  InputActionMap(InputActionAsset* asset, std::string name, std::string id);
  ~InputActionMap();
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  [[nodiscard]] const std::string& name() const { return _name; }
  [[nodiscard]] const std::string& id() const { return _id; }
  // The asset holding this map, or null for a map made on its own.
  [[nodiscard]] InputActionAsset* asset() const { return _asset; }

  // Adds an action (names are unique within a map; a repeat is an invalid-argument error).
  InputAction& AddAction(std::string name, InputActionType type, std::string id = "");
  // Adds a binding; its action must already exist (an invalid-argument error otherwise).
  void AddBinding(InputBinding binding);
  [[nodiscard]] const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }
  [[nodiscard]] const std::vector<InputBinding>& bindings() const { return _bindings; }

  // The action by name or id; when absent, null, or with throwIfNotFound an invalid-argument
  // error naming it.
  [[nodiscard]] InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = true) const;

  // Enables / disables every action of the map.
  void Enable();
  void Disable();
  // True while any action of the map is enabled.
  [[nodiscard]] bool enabled() const;

  // Only bindings passing the mask are active (the asset's mask applies when the map has none).
  [[nodiscard]] const std::optional<InputBinding>& bindingMask() const { return _bindingMask; }
  void SetBindingMask(std::optional<InputBinding> mask);
  // Restricts bindings to these devices ("Keyboard", "Mouse", "Touchscreen"); empty = any.
  [[nodiscard]] const std::optional<std::vector<std::string>>& devices() const { return _devices; }
  void SetDevices(std::optional<std::vector<std::string>> devices);

  // Called by actions, the asset and the input system.
  [[nodiscard]] std::optional<InputBinding> EffectiveBindingMask() const;
  [[nodiscard]] bool DeviceAllowed(std::string_view device) const;
  void InvalidateBindings();
  void OnActionEnabledChanged();
  void Update(const InputSystem& system, int frame);
  void DetachFromSystem() { _system = nullptr; }

 private:
  InputActionAsset* _asset;
  std::string _name;
  std::string _id;
  std::vector<std::unique_ptr<InputAction>> _actions;
  std::vector<InputBinding> _bindings;
  std::optional<InputBinding> _bindingMask;
  std::optional<std::vector<std::string>> _devices;
  InputSystem* _system = nullptr;  // set while registered; cleared when the system goes first
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
