// VOrnDefaultUxInput: the embedded map and the forwarding operations. Depends on
// engine/input. Main thread only.
#include "core/ux/VOrnDefaultUxInput.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vorn {
namespace {
// The default UX's action map; assets/input/DefaultUxInput.inputactions ships the same map.
constexpr std::string_view kMapJson = R"json(
{
    "name": "VOrnDefaultUxInput",
    "maps": [
        {
            "name": "Input",
            "id": "8758b8db-bed9-4e86-b6d3-127ece69c89e",
            "actions": [
                {
                    "name": "Back",
                    "type": "Button",
                    "id": "548e6383-78c9-44c3-9ec6-410791086428",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "Press",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "971b9722-52f1-49fc-a364-c6d6fedd000b",
                    "path": "<Keyboard>/escape",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Back",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "22196ba8-afab-448b-920e-2e547e85c43f",
                    "path": "<Keyboard>/escape",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touch",
                    "action": "Back",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "Keyboard",
            "bindingGroup": "Keyboard",
            "devices": [
                {
                    "devicePath": "<Keyboard>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Touch",
            "bindingGroup": "Touch",
            "devices": [
                {
                    "devicePath": "<Touchscreen>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
}
)json";
}  // namespace

// The view refers to the constant text compiled into the program, so it stays valid after Dispose
// and beyond the wrapper's lifetime.
std::string_view VOrnDefaultUxInput::Json() { return kMapJson; }

engine::InputAction& VOrnDefaultUxInput::InputActions::Back() const {
  // Called only for its check: after Dispose m_Input_Back is null, and asset() throws before the
  // next line could dereference it.
  static_cast<void>(m_Wrapper->asset());
  return *m_Wrapper->m_Input_Back;
}

engine::InputActionMap& VOrnDefaultUxInput::InputActions::Get() const {
  // The same guard as in Back(), here for m_Input.
  static_cast<void>(m_Wrapper->asset());
  return *m_Wrapper->m_Input;
}

// Makes instance the one receiver of all three phases of Back, replacing the previous one. Null
// just unsubscribes. Passing the current receiver again removes and re-adds it, so it is not
// called twice per phase. The wrapper keeps a plain pointer and dereferences it on the next call,
// so a receiver must stay alive until it is replaced or cleared. Handlers added directly to
// Back(), as VOrnDefaultUx::Awake does, are not touched.
void VOrnDefaultUxInput::InputActions::SetCallbacks(IInputActions* instance) const {
  // Fetched first, so on a disposed wrapper this throws before the stored receiver changes.
  engine::InputAction& back = Back();
  if (IInputActions* old = m_Wrapper->m_InputActionsCallbackInterface) {
    back.started.Remove(*old, &IInputActions::OnBack);
    back.performed.Remove(*old, &IInputActions::OnBack);
    back.canceled.Remove(*old, &IInputActions::OnBack);
  }
  m_Wrapper->m_InputActionsCallbackInterface = instance;
  if (instance != nullptr) {
    back.started.Add(*instance, &IInputActions::OnBack);
    back.performed.Add(*instance, &IInputActions::OnBack);
    back.canceled.Add(*instance, &IInputActions::OnBack);
  }
}

// Parses the embedded text and looks up the map and then the action inside it; the names must
// match those in kMapJson. Nothing is enabled here: the owner calls Enable, as VOrnDefaultUx does
// in OnEnable.
VOrnDefaultUxInput::VOrnDefaultUxInput() {
  _asset = engine::InputActionAsset::FromJson(kMapJson, "VOrnDefaultUxInput");
  m_Input = _asset->FindActionMap("Input", true);
  m_Input_Back = m_Input->FindAction("Back", true);
}

// Also fine after an explicit Dispose, since clearing null pointers and resetting an empty handle
// do nothing.
VOrnDefaultUxInput::~VOrnDefaultUxInput() { Dispose(); }

// The single gate to the asset. The forwarding methods below go through it, so after Dispose they
// throw a logic_error, Enable and Disable included.
engine::InputActionAsset& VOrnDefaultUxInput::asset() const {
  if (!_asset) throw std::logic_error("the default UX input was disposed; make a new VOrnDefaultUxInput instead");
  return *_asset;
}

// Looks a scheme up by name once and keeps its position in the caller's index member, where -1
// means not searched yet. In the embedded map "Keyboard" is entry 0 and "Touch" entry 1, so later
// calls go straight to the entry. A negative search result is reported as an invalid_argument and
// not used as a position.
const engine::InputControlScheme& VOrnDefaultUxInput::Scheme(int& index, std::string_view name) {
  if (index == -1) index = asset().FindControlSchemeIndex(name);
  if (index < 0) throw std::invalid_argument(fmt::format("the default UX input map has no control scheme '{}'", name));
  // A stored index does not bypass the disposal check, because asset() is called here as well.
  return asset().controlSchemes().at(static_cast<size_t>(index));
}

const engine::InputControlScheme& VOrnDefaultUxInput::KeyboardScheme() {
  return Scheme(m_KeyboardSchemeIndex, "Keyboard");
}

const engine::InputControlScheme& VOrnDefaultUxInput::TouchScheme() { return Scheme(m_TouchSchemeIndex, "Touch"); }

// Flattens the bindings of all maps, in map order, into a new list. The embedded map yields two
// entries, both escape, one in the Keyboard group and one in the Touch group. The pointers own
// nothing and must not be used after Dispose.
std::vector<const engine::InputBinding*> VOrnDefaultUxInput::bindings() const {
  std::vector<const engine::InputBinding*> out;
  for (const auto& map : asset().actionMaps())
    for (const auto& binding : map->bindings()) out.push_back(&binding);
  return out;
}

engine::InputAction* VOrnDefaultUxInput::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
  return asset().FindAction(actionNameOrId, throwIfNotFound);
}

int VOrnDefaultUxInput::FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
  return asset().FindBinding(mask, action);
}

// Returns a reference obtained from the asset, so copy the value if it has to outlast Dispose.
const std::optional<engine::InputBinding>& VOrnDefaultUxInput::bindingMask() const { return asset().bindingMask(); }

void VOrnDefaultUxInput::SetBindingMask(std::optional<engine::InputBinding> mask) {
  asset().SetBindingMask(std::move(mask));
}

const std::optional<std::vector<std::string>>& VOrnDefaultUxInput::devices() const { return asset().devices(); }

void VOrnDefaultUxInput::SetDevices(std::optional<std::vector<std::string>> devices) {
  asset().SetDevices(std::move(devices));
}

const std::vector<engine::InputControlScheme>& VOrnDefaultUxInput::controlSchemes() const {
  return asset().controlSchemes();
}

bool VOrnDefaultUxInput::Contains(const engine::InputAction& action) const { return asset().Contains(action); }

// Acts on the whole asset and not on Back alone; the embedded text has a single map with that one
// action, so here the two coincide.
void VOrnDefaultUxInput::Enable() { asset().Enable(); }

void VOrnDefaultUxInput::Disable() { asset().Disable(); }

// Collects the actions of all maps, one for the embedded text. The asset's maps keep ownership,
// and the list is not updated later.
std::vector<engine::InputAction*> VOrnDefaultUxInput::Actions() const {
  std::vector<engine::InputAction*> out;
  for (const auto& map : asset().actionMaps())
    for (const auto& action : map->actions()) out.push_back(action.get());
  return out;
}

// Clears the pointers looked up in the asset before letting the asset go, so none is left
// dangling. The stored scheme indices can stay, because Scheme reaches asset() and throws before
// using them. There is no way back: a disposed wrapper has to be replaced by a new one.
void VOrnDefaultUxInput::Dispose() {
  m_Input = nullptr;
  m_Input_Back = nullptr;
  m_InputActionsCallbackInterface = nullptr;
  _asset.reset();
}

}  // namespace vorn
