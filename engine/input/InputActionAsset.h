// InputActionAsset: a set of action maps and control schemes read from an action-map JSON
// file (assets/input/*.inputactions). Unknown fields in the file are ignored, as the format
// is shared with other tools; wrong types of known fields are errors naming the file.
// Depends on InputActionMap, InputControlScheme and nlohmann-json. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlScheme.h"

namespace engine {

class InputActionAsset {
 public:
  explicit InputActionAsset(std::string name = "");
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  // Parses an action-map text; malformed JSON or invalid content is an invalid-argument error
  // that names `source` (a file name or "text").
  [[nodiscard]] static std::unique_ptr<InputActionAsset> FromJson(std::string_view json,
                                                                  std::string_view source = "text");
  // Reads and parses a file; a missing file is a runtime error naming the path.
  [[nodiscard]] static std::unique_ptr<InputActionAsset> Load(const std::string& path);
  // Loads <assets>/input/<name>.inputactions of the current world.
  [[nodiscard]] static std::unique_ptr<InputActionAsset> LoadShipped(const std::string& name);

  [[nodiscard]] const std::string& name() const { return _name; }
  [[nodiscard]] const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }
  [[nodiscard]] const std::vector<InputControlScheme>& controlSchemes() const { return _schemes; }
  InputActionMap& AddActionMap(std::string name, std::string id = "");
  void AddControlScheme(InputControlScheme scheme) { _schemes.push_back(std::move(scheme)); }

  // A map by name or id; when absent, null or (throwIfNotFound) an invalid-argument error.
  [[nodiscard]] InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = true) const;
  // An action by "Map/Action", by name in any map (first map first), or by id; when absent,
  // null or (throwIfNotFound) an invalid-argument error naming it.
  [[nodiscard]] InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = true) const;
  // Index of the control scheme with that name, or -1.
  [[nodiscard]] int FindControlSchemeIndex(std::string_view name) const;
  // True when the action belongs to one of this asset's maps.
  [[nodiscard]] bool Contains(const InputAction& action) const;
  // Index (over all maps, in order) of the first binding passing the mask, or -1; `action`
  // receives its action (null when none).
  [[nodiscard]] int FindBinding(const InputBinding& mask, InputAction*& action) const;

  // Enables / disables every map.
  void Enable();
  void Disable();
  [[nodiscard]] bool enabled() const;

  // Mask and device restriction for maps that set none of their own.
  [[nodiscard]] const std::optional<InputBinding>& bindingMask() const { return _bindingMask; }
  void SetBindingMask(std::optional<InputBinding> mask);
  [[nodiscard]] const std::optional<std::vector<std::string>>& devices() const { return _devices; }
  void SetDevices(std::optional<std::vector<std::string>> devices);

 private:
  std::string _name;
  std::vector<std::unique_ptr<InputActionMap>> _maps;
  std::vector<InputControlScheme> _schemes;
  std::optional<InputBinding> _bindingMask;
  std::optional<std::vector<std::string>> _devices;
};

}  // namespace engine
