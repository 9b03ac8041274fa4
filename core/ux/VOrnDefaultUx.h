// VOrnDefaultUx: the default UX's core component on the persistent object
// "VOrnDefaultUxCore" — it loads the default UX's settings asset, hangs the default windows
// under itself and turns the back key (escape) into opening the exit window.
// Depends on VOrnDefaultUxSettings, VOrnDefaultUxInput and engine/core. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "core/ux/VOrnDefaultUxInput.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "engine/core/Component.h"

namespace vorn {

class VOrnDefaultUx : public engine::Behaviour {
 public:
  // The core object's name.
  static constexpr std::string_view kCoreObjectName = "VOrnDefaultUxCore";

  // Start-up hook (before the first scene loads): creates the core object.
  static void SubsystemRegistration();
  // The back key: raises handleOpenWindowExit, then shows the exit window; nothing while no
  // exit window exists (before the first lobby entry, or without the settings asset).
  void ClickEscape();
  // The engine's informational / error line "VOrnDefaultUx: <message>".
  static void Log(std::string_view message);
  static void LogError(std::string_view message);

  // The loaded settings asset, or null when it is missing.
  [[nodiscard]] const std::shared_ptr<VOrnDefaultUxSettings>& Settings() const { return _settings; }
  // The back-key input wrapper (created at creation).
  [[nodiscard]] VOrnDefaultUxInput& Input() const { return *_input; }

  // Creation step: loads the settings and creates the input wrapper.
  void Awake() override;
  // The input wrapper is enabled while the component is.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnBackPerformed(engine::InputAction::CallbackContext& context);

  static constexpr std::string_view _prefix = "VOrnDefaultUx";
  std::unique_ptr<VOrnDefaultUxInput> _input;
  std::shared_ptr<VOrnDefaultUxSettings> _settings;
};

}  // namespace vorn
