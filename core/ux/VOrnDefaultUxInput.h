// VOrnDefaultUxInput: the action wrapper of the default UX's input map — an action asset
// built from the embedded map text (the same map as assets/input/DefaultUxInput.inputactions)
// with its one action Back, the device back key, which the input facility reports as the
// keyboard's escape key. Depends on engine/input. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

namespace vorn {

class VOrnDefaultUxInput {
 public:
  // The receiver of the map's callbacks (SetCallbacks).
  class IInputActions {
   public:
    virtual ~IInputActions() = default;
    // Started, performed and canceled of Back.
    virtual void OnBack(engine::InputAction::CallbackContext& context) = 0;
  };

  // A view of the map "Input" of one wrapper.
  struct InputActions {
    VOrnDefaultUxInput* m_Wrapper = nullptr;

    // The action "Back"; a logic error once the wrapper is disposed.
    [[nodiscard]] engine::InputAction& Back() const;
    // The map; a logic error once the wrapper is disposed.
    [[nodiscard]] engine::InputActionMap& Get() const;
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    [[nodiscard]] bool enabled() const { return Get().enabled(); }
    operator engine::InputActionMap&() const { return Get(); }
    // Replaces the receiver: the old one leaves started, performed and canceled of Back; a
    // non-null new one joins all three.
    void SetCallbacks(IInputActions* instance) const;
  };

  // The embedded action-map text.
  [[nodiscard]] static std::string_view Json();

  // Parses the map; a map without "Input" or "Back" is an invalid-argument error.
  VOrnDefaultUxInput();
  ~VOrnDefaultUxInput();
  VOrnDefaultUxInput(const VOrnDefaultUxInput&) = delete;
  VOrnDefaultUxInput& operator=(const VOrnDefaultUxInput&) = delete;

  // The parsed asset; a logic error after Dispose.
  [[nodiscard]] engine::InputActionAsset& asset() const;
  // The map "Input".
  [[nodiscard]] InputActions Input() { return InputActions{this}; }
  // The control schemes "Keyboard" and "Touch" (indices looked up once by name).
  [[nodiscard]] const engine::InputControlScheme& KeyboardScheme();
  [[nodiscard]] const engine::InputControlScheme& TouchScheme();

  // Action-collection operations, forwarded to the asset.
  [[nodiscard]] std::vector<const engine::InputBinding*> bindings() const;
  [[nodiscard]] engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
  [[nodiscard]] int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const;
  [[nodiscard]] const std::optional<engine::InputBinding>& bindingMask() const;
  void SetBindingMask(std::optional<engine::InputBinding> mask);
  [[nodiscard]] const std::optional<std::vector<std::string>>& devices() const;
  void SetDevices(std::optional<std::vector<std::string>> devices);
  [[nodiscard]] const std::vector<engine::InputControlScheme>& controlSchemes() const;
  [[nodiscard]] bool Contains(const engine::InputAction& action) const;
  void Enable();
  void Disable();
  // Every action of every map, in order (the collection's enumeration).
  [[nodiscard]] std::vector<engine::InputAction*> Actions() const;
  // Releases the asset (its actions stop and their listeners go with them).
  void Dispose();

 private:
  [[nodiscard]] const engine::InputControlScheme& Scheme(int& index, std::string_view name);

  std::unique_ptr<engine::InputActionAsset> _asset;
  engine::InputActionMap* m_Input = nullptr;
  IInputActions* m_InputActionsCallbackInterface = nullptr;
  engine::InputAction* m_Input_Back = nullptr;
  int m_KeyboardSchemeIndex = -1;
  int m_TouchSchemeIndex = -1;
};

}  // namespace vorn
