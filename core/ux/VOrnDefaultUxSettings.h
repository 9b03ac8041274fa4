// VOrnDefaultUxSettings: the default UX's settings asset ("VOrnDefaultUxSettings") — the
// templates of the settings and exit windows, the events they raise, and the sound settings
// through which the sound switch mutes and restores music and effects. It builds the window
// pair on every lobby entry and holds the operations the windows' buttons and switches are
// bound to; the switches' states are saved as "DQ_SoundState" and "DQ_VibroState".
// Depends on VOrnToggle, SoundManagerSettings, engine/core and engine/services. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include "core/sound/SoundManagerSettings.h"
#include "core/ux/VOrnDefaultUxEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace vorn {

class VOrnDefaultUxSettings : public engine::Asset<VOrnDefaultUxSettings> {
 public:
  // Name of the asset in the resources.
  static constexpr std::string_view kResourceName = "VOrnDefaultUxSettings";
  // Saved switches, both on when absent.
  static constexpr std::string_view kSoundStateKey = "DQ_SoundState";
  static constexpr std::string_view kVibroStateKey = "DQ_VibroState";
  // The names of the two switches in the settings window, and of the built windows.
  static constexpr std::string_view kToggleSoundName = "ToggleSound";
  static constexpr std::string_view kToggleVibroName = "ToggleVibro";
  static constexpr std::string_view kWindowSettingsName = "WindowSettings";
  static constexpr std::string_view kWindowExitGameName = "WindowExitGame";

  // Designer data: the window templates.
  engine::TemplateRef prefabWindowExitGame;
  engine::TemplateRef prefabWindowSettings;
  // Events designers bind (not read from the asset file).
  EventSoundSettings eventSoundSettings;
  EventOpenPrivacyPolicy eventOpenPrivacyPolicy;
  EventOpenWindow eventOpenWindow;

  // Stores the windows' parent once per run (while it lives) and makes its object persistent.
  void InitSystem(engine::Transform& parent);
  // Destroys the pair an earlier call built, builds both windows hidden under the parent and
  // gives the two switches their saved states (which applies them through their bindings).
  void InitWindow();
  // Raises handleOpenWindowExit, then shows the exit window.
  void OpenWindowExitGame();
  // Raises handleCloseWindow, then hides the exit window.
  void CloseWindowExitGame();
  // Raises handleOpenWindowSettings, then shows the settings window.
  void OpenWindowSettings();
  // Only while the settings window is shown: raises handleCloseWindow, then hides it.
  void CloseWindowSettings();
  // True while the settings window or the exit window is shown.
  [[nodiscard]] bool EnabledSystem() const;
  // Asks the application to quit.
  void ExitGame();
  // Music and effects groups on (their defaults) or off (-80 dB), then saves DQ_SoundState.
  void SetStateSoundGame(bool state);
  // The haptics' global switch, then saves DQ_VibroState.
  void SetStateVibrationGame(bool state);
  // Raises handleClickOpenPrivacyPolice.
  void ClickOpenPrivacyPolicy();

  // The sound settings the sound switch uses; null when unset or missing.
  [[nodiscard]] std::shared_ptr<SoundManagerSettings> SoundSettings() const { return _settings.Get(); }
  void SetSoundSettings(engine::AssetRef<SoundManagerSettings> settings) { _settings = std::move(settings); }

  // The windows' parent; null until InitSystem, or once it is gone.
  [[nodiscard]] engine::Transform* CurrentParent() const { return _currentParent.Get(); }
  // The windows of the last InitWindow; null before, or once destroyed.
  [[nodiscard]] engine::GameObject* CurrentWindowExitGame() const { return _currentWindowExitGame.Get(); }
  [[nodiscard]] engine::GameObject* CurrentWindowSettings() const { return _currentWindowSettings.Get(); }

 private:
  friend struct engine::Fields<VOrnDefaultUxSettings>;
  [[nodiscard]] engine::GameObject& BuildWindow(const engine::TemplateRef& prefab, std::string_view name) const;

  engine::AssetRef<SoundManagerSettings> _settings;
  engine::Ref<engine::Transform> _currentParent;
  engine::Ref<engine::GameObject> _currentWindowExitGame;
  engine::Ref<engine::GameObject> _currentWindowSettings;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VOrnDefaultUxSettings> {
  using S = vorn::VOrnDefaultUxSettings;
  static constexpr std::string_view Name = "VOrnDefaultUxSettings";
  static constexpr auto List = std::make_tuple(engine::Field("settings", &S::_settings),
                                               engine::Field("prefabWindowExitGame", &S::prefabWindowExitGame),
                                               engine::Field("prefabWindowSettings", &S::prefabWindowSettings));
};
