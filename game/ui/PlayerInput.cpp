// PlayerInput: loading the shipped map and the forwarding operations. Depends on engine/input
// and fmt. Main thread only.
#include "game/ui/PlayerInput.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

// Loads the shipped input asset once, in the constructor, and keeps raw pointers to the map
// "Player" and four of its actions, which live inside that asset. Nearly every operation goes
// through asset(), which throws after Dispose, so Checked can take a cached pointer that is
// already null and still never dereference it. Position polling is the exception: it tests the
// asset itself and answers zero. PlayerActions is a thin view that holds only the wrapper's
// address, so it must not outlive the wrapper.
engine::InputAction& PlayerInput::Checked(engine::InputAction* action) const {
  static_cast<void>(asset());
  return *action;
}

engine::InputAction& PlayerInput::PlayerActions::TouchPosition() const {
  return m_Wrapper->Checked(m_Wrapper->m_Player_TouchPosition);
}
engine::InputAction& PlayerInput::PlayerActions::TouchDelta() const {
  return m_Wrapper->Checked(m_Wrapper->m_Player_TouchDelta);
}
engine::InputAction& PlayerInput::PlayerActions::Touch() const { return m_Wrapper->Checked(m_Wrapper->m_Player_Touch); }
engine::InputAction& PlayerInput::PlayerActions::Move() const { return m_Wrapper->Checked(m_Wrapper->m_Player_Move); }

engine::InputActionMap& PlayerInput::PlayerActions::Get() const {
  static_cast<void>(m_Wrapper->asset());
  return *m_Wrapper->m_Player;
}

void PlayerInput::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
  struct Slot {
    engine::InputAction& action;
    void (IPlayerActions::*callback)(engine::InputAction::CallbackContext&);
  };
  // Building the table calls the checked getters, so a disposed wrapper throws here, before any
  // listener is touched or the stored receiver changes.
  const Slot slots[] = {{TouchPosition(), &IPlayerActions::OnTouchPosition},
                        {TouchDelta(), &IPlayerActions::OnTouchDelta},
                        {Touch(), &IPlayerActions::OnTouch},
                        {Move(), &IPlayerActions::OnMove}};
  // The old receiver is dereferenced to take its listeners off, so it must still exist when it is
  // replaced. Setting the same receiver again removes it first and leaves it registered once, not
  // twice.
  if (IPlayerActions* old = m_Wrapper->m_PlayerActionsCallbackInterface) {
    for (const Slot& slot : slots) {
      slot.action.started.Remove(*old, slot.callback);
      slot.action.performed.Remove(*old, slot.callback);
      slot.action.canceled.Remove(*old, slot.callback);
    }
  }
  m_Wrapper->m_PlayerActionsCallbackInterface = instance;
  if (instance == nullptr) return;
  for (const Slot& slot : slots) {
    slot.action.started.Add(*instance, slot.callback);
    slot.action.performed.Add(*instance, slot.callback);
    slot.action.canceled.Add(*instance, slot.callback);
  }
}

PlayerInput::PlayerInput() {
  _asset = engine::InputActionAsset::LoadShipped(std::string(kAssetName));
  // The second argument asks for an error when the name is absent, so a constructed wrapper has no
  // null action pointers until Dispose.
  m_Player = _asset->FindActionMap("Player", true);
  m_Player_TouchPosition = m_Player->FindAction("TouchPosition", true);
  m_Player_TouchDelta = m_Player->FindAction("TouchDelta", true);
  m_Player_Touch = m_Player->FindAction("Touch", true);
  m_Player_Move = m_Player->FindAction("Move", true);
}

PlayerInput::~PlayerInput() { Dispose(); }

engine::InputActionAsset& PlayerInput::asset() const {
  if (!_asset) throw std::logic_error("the player input was disposed; make a new PlayerInput instead");
  return *_asset;
}

const engine::InputControlScheme& PlayerInput::Scheme(int& index, std::string_view name) {
  // The caller's index member serves as the cache: -1 means not looked up yet, and later calls
  // skip the search. A failed search leaves it negative, so the call throws before the index is
  // cast to size_t.
  if (index == -1) index = asset().FindControlSchemeIndex(name);
  if (index < 0) throw std::invalid_argument(fmt::format("the player input map has no control scheme '{}'", name));
  return asset().controlSchemes().at(static_cast<size_t>(index));
}

const engine::InputControlScheme& PlayerInput::TouchScheme() { return Scheme(m_TouchSchemeIndex, "Touch"); }

const engine::InputControlScheme& PlayerInput::KeyboardScheme() { return Scheme(m_KeyboardSchemeIndex, "Keyboard"); }

std::vector<const engine::InputBinding*> PlayerInput::bindings() const {
  std::vector<const engine::InputBinding*> out;
  for (const auto& map : asset().actionMaps())
    for (const auto& binding : map->bindings()) out.push_back(&binding);
  return out;
}

engine::InputAction* PlayerInput::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
  return asset().FindAction(actionNameOrId, throwIfNotFound);
}

int PlayerInput::FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
  return asset().FindBinding(mask, action);
}

// Borrowed pointers, map by map; the asset keeps ownership, so they are not to be used after
// Dispose.
std::vector<engine::InputAction*> PlayerInput::Actions() const {
  std::vector<engine::InputAction*> out;
  for (const auto& map : asset().actionMaps())
    for (const auto& action : map->actions()) out.push_back(action.get());
  return out;
}

// Clears the pointers into the asset before releasing it. A second call finds everything null
// already, so the destructor may follow an explicit Dispose.
void PlayerInput::Dispose() {
  m_Player = nullptr;
  m_Player_TouchPosition = nullptr;
  m_Player_TouchDelta = nullptr;
  m_Player_Touch = nullptr;
  m_Player_Move = nullptr;
  m_PlayerActionsCallbackInterface = nullptr;
  _asset.reset();
}

glm::vec2 PlayerInput::TouchPosition() const {
  if (!_asset) return glm::vec2(0.0f);
  return m_Player_TouchPosition->ReadValue<glm::vec2>();
}

}  // namespace game
