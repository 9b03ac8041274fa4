// PlayerInput: the action wrapper of the game's touch input map "Player" (touch position,
// touch delta, touch press and a keyboard move vector), read from the shipped
// assets/input/PlayerInput.inputactions. It is the touch source the framework's over-UI test
// reads. Depends on engine/input and core/foundation ITouchPositionSource. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/ITouchPositionSource.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

namespace game {

class PlayerInput : public vorn::ITouchPositionSource {
 public:
  // The receiver of the map's callbacks (SetCallbacks), one slot per action.
  class IPlayerActions {
   public:
    virtual ~IPlayerActions() = default;
    virtual void OnTouchPosition(engine::InputAction::CallbackContext& context) = 0;
    virtual void OnTouchDelta(engine::InputAction::CallbackContext& context) = 0;
    virtual void OnTouch(engine::InputAction::CallbackContext& context) = 0;
    virtual void OnMove(engine::InputAction::CallbackContext& context) = 0;
  };

  // A view of the map "Player" of one wrapper; every getter is a logic error once the wrapper
  // is disposed.
  struct PlayerActions {
    PlayerInput* m_Wrapper = nullptr;

    [[nodiscard]] engine::InputAction& TouchPosition() const;
    [[nodiscard]] engine::InputAction& TouchDelta() const;
    [[nodiscard]] engine::InputAction& Touch() const;
    [[nodiscard]] engine::InputAction& Move() const;
    [[nodiscard]] engine::InputActionMap& Get() const;
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    [[nodiscard]] bool enabled() const { return Get().enabled(); }
    operator engine::InputActionMap&() const { return Get(); }
    // Replaces the receiver: the old one leaves started, performed and canceled of all four
    // actions; a non-null new one joins them.
    void SetCallbacks(IPlayerActions* instance) const;
  };

  // The asset's name and the shipped file it is read from.
  static constexpr std::string_view kAssetName = "PlayerInput";

  // Reads the shipped map; a missing file, a missing map "Player" or a missing action is an
  // error naming it.
  PlayerInput();
  ~PlayerInput() override;
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  // The parsed asset; a logic error after Dispose.
  [[nodiscard]] engine::InputActionAsset& asset() const;
  // The map "Player".
  [[nodiscard]] PlayerActions Player() { return PlayerActions{this}; }
  // The control schemes "Touch" and "Keyboard" (indices looked up once by name).
  [[nodiscard]] const engine::InputControlScheme& TouchScheme();
  [[nodiscard]] const engine::InputControlScheme& KeyboardScheme();

  // Action-collection operations, forwarded to the asset.
  [[nodiscard]] std::vector<const engine::InputBinding*> bindings() const;
  [[nodiscard]] engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
  [[nodiscard]] int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const;
  [[nodiscard]] const std::optional<engine::InputBinding>& bindingMask() const { return asset().bindingMask(); }
  void SetBindingMask(std::optional<engine::InputBinding> mask) { asset().SetBindingMask(std::move(mask)); }
  [[nodiscard]] const std::optional<std::vector<std::string>>& devices() const { return asset().devices(); }
  void SetDevices(std::optional<std::vector<std::string>> devices) { asset().SetDevices(std::move(devices)); }
  [[nodiscard]] const std::vector<engine::InputControlScheme>& controlSchemes() const {
    return asset().controlSchemes();
  }
  [[nodiscard]] bool Contains(const engine::InputAction& action) const { return asset().Contains(action); }
  void Enable() { asset().Enable(); }
  void Disable() { asset().Disable(); }
  // Every action of every map, in order (the collection's enumeration).
  [[nodiscard]] std::vector<engine::InputAction*> Actions() const;
  // Releases the asset (its actions stop and their listeners go with them).
  void Dispose();

  // The "TouchPosition" action's value, in screen pixels; zero once disposed.
  [[nodiscard]] glm::vec2 TouchPosition() const override;

 private:
  [[nodiscard]] const engine::InputControlScheme& Scheme(int& index, std::string_view name);
  [[nodiscard]] engine::InputAction& Checked(engine::InputAction* action) const;

  std::unique_ptr<engine::InputActionAsset> _asset;
  engine::InputActionMap* m_Player = nullptr;
  IPlayerActions* m_PlayerActionsCallbackInterface = nullptr;
  engine::InputAction* m_Player_TouchPosition = nullptr;
  engine::InputAction* m_Player_TouchDelta = nullptr;
  engine::InputAction* m_Player_Touch = nullptr;
  engine::InputAction* m_Player_Move = nullptr;
  int m_TouchSchemeIndex = -1;
  int m_KeyboardSchemeIndex = -1;
};

}  // namespace game
