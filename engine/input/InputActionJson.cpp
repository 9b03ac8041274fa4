// InputActionAsset: reading the action-map JSON format (maps, actions, bindings, control
// schemes). Depends on nlohmann-json and engine/core World (assets folder). Main thread only.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"

namespace engine {

namespace {

using nlohmann::json;

// A string member, or the fallback when absent or null.
std::string Text(const json& j, const char* key, std::string_view where, std::string fallback = "") {
  // The fallback covers only an absent or null member; a string that is present but empty is
  // returned as it is.
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_string()) {
    throw std::invalid_argument(fmt::format("{}: \"{}\" must be a string", where, key));
  }
  return it->get<std::string>();
}

bool Flag(const json& j, const char* key, std::string_view where) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw std::invalid_argument(fmt::format("{}: \"{}\" must be true or false", where, key));
  return it->get<bool>();
}

// Hands back a reference into j, so j must outlive the loop that walks the result. The static
// empty array gives absent and null members something lasting to refer to, and callers need no
// special case.
const json& Array(const json& j, const char* key, std::string_view where) {
  static const json kEmpty = json::array();
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return kEmpty;
  if (!it->is_array()) throw std::invalid_argument(fmt::format("{}: \"{}\" must be an array", where, key));
  return *it;
}

// A missing type arrives here as empty text and becomes Value. The comparison is case-sensitive,
// so "button" is an error.
InputActionType ParseType(const std::string& text, std::string_view where) {
  if (text.empty() || text == "Value") return InputActionType::Value;
  if (text == "Button") return InputActionType::Button;
  if (text == "PassThrough") return InputActionType::PassThrough;
  throw std::invalid_argument(
      fmt::format("{}: action type '{}' is unknown; use Value, Button or PassThrough", where, text));
}

// Actions are read before bindings, whatever their order in the file, because AddBinding throws
// for a binding whose action the map does not have yet. The map joins the asset before its
// contents are read; when something later throws, FromJson's unique_ptr discards the whole asset.
void ReadMap(InputActionAsset& asset, const json& jm, std::string_view source) {
  if (!jm.is_object()) throw std::invalid_argument(fmt::format("{}: every map must be an object", source));
  InputActionMap& map = asset.AddActionMap(Text(jm, "name", source), Text(jm, "id", source));
  const std::string where = fmt::format("{}: map '{}'", source, map.name());
  for (const json& ja : Array(jm, "actions", where)) {
    const std::string name = Text(ja, "name", where);
    // Builds up the location for error messages step by step, for example "file: map 'Player',
    // action 'Jump'".
    const std::string at = fmt::format("{}, action '{}'", where, name);
    InputAction& action = map.AddAction(name, ParseType(Text(ja, "type", at), at), Text(ja, "id", at));
    action.SetExpectedControlType(Text(ja, "expectedControlType", at));
    action.SetProcessors(Text(ja, "processors", at));
    action.SetInitialStateCheck(Flag(ja, "initialStateCheck", at));
    try {
      action.SetInteractions(Text(ja, "interactions", at));
    } catch (const std::exception& e) {
      // Rethrown with the location in front, since SetInteractions is given only the interaction
      // text and cannot tell which map or file it came from.
      throw std::invalid_argument(fmt::format("{}: {}", at, e.what()));
    }
  }
  for (const json& jb : Array(jm, "bindings", where)) {
    InputBinding b;
    b.name = Text(jb, "name", where);
    b.id = Text(jb, "id", where);
    b.path = Text(jb, "path", where);
    b.interactions = Text(jb, "interactions", where);
    b.processors = Text(jb, "processors", where);
    b.groups = Text(jb, "groups", where);
    b.action = Text(jb, "action", where);
    b.isComposite = Flag(jb, "isComposite", where);
    b.isPartOfComposite = Flag(jb, "isPartOfComposite", where);
    // Interactions of a single binding stand in for an action that declares none.
    if (!b.interactions.empty() && !b.isPartOfComposite) {
      // Interactions declared on the action win over those of its bindings. A binding whose action
      // is unknown is passed over here, as AddBinding below reports it. Composite heads take part
      // in this as well; only their parts are left out.
      if (InputAction* a = map.FindAction(b.action, false); a != nullptr && a->interactions().empty()) {
        try {
          a->SetInteractions(b.interactions);
        } catch (const std::exception& e) {
          throw std::invalid_argument(fmt::format("{}, binding of action '{}': {}", where, b.action, e.what()));
        }
      }
    }
    // Bindings keep the order of the file, which is what ties composite parts to the head before
    // them.
    map.AddBinding(std::move(b));
  }
}

}  // namespace

// Parses the whole text first, then builds maps and schemes from the tree. The asset is returned
// only once everything has been read, so a caller gets either a complete asset or an exception.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view source) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {  // syntax errors, and numbers beyond a double (out_of_range)
    throw std::invalid_argument(fmt::format("{}: not valid JSON ({}); fix the action-map file", source, e.what()));
  }
  if (!root.is_object()) throw std::invalid_argument(fmt::format("{}: the action-map file must be an object", source));
  auto asset = std::make_unique<InputActionAsset>(Text(root, "name", source));
  for (const json& jm : Array(root, "maps", source)) ReadMap(*asset, jm, source);
  for (const json& js : Array(root, "controlSchemes", source)) {
    InputControlScheme scheme;
    scheme.name = Text(js, "name", source);
    // A scheme without a bindingGroup uses its own name as the group: "Gamepad" alone gives group
    // "Gamepad". An explicit "" stays empty.
    scheme.bindingGroup = Text(js, "bindingGroup", source, scheme.name);
    const std::string where = fmt::format("{}: control scheme '{}'", source, scheme.name);
    for (const json& jd : Array(js, "devices", where)) {
      scheme.devices.push_back({.devicePath = Text(jd, "devicePath", where),
                                .isOptional = Flag(jd, "isOptional", where),
                                .isOR = Flag(jd, "isOR", where)});
    }
    asset->AddControlScheme(std::move(scheme));
  }
  return asset;
}

// The path is passed on as the source, so content errors name the file. An empty file opens
// without trouble and is then reported by the parser as not valid JSON.
std::unique_ptr<InputActionAsset> InputActionAsset::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error(fmt::format("InputActionAsset::Load: cannot read '{}'; check the path", path));
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto asset = FromJson(text.str(), path);
  // A name in the JSON has priority; otherwise the file name without its last extension is used,
  // so "input/Player.inputactions" gives "Player".
  if (asset->_name.empty()) asset->_name = std::filesystem::path(path).stem().string();
  return asset;
}

// The extension is appended as text rather than replaced, so a name with a dot survives: "ui.main"
// opens "ui.main.inputactions". The assets folder comes from the current world's options.
std::unique_ptr<InputActionAsset> InputActionAsset::LoadShipped(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(World::Current().Options().assetsDir) / "input" / (name + ".inputactions");
  return Load(path.string());
}

}  // namespace engine
