// VOrnDefaultUxSettings: building the window pair, showing and hiding it, and the sound and
// vibration switches. Depends on VOrnToggle, VOrnDefaultUx (its log), engine/core Prefs and
// engine/services. Main thread only.
#include "core/ux/VOrnDefaultUxSettings.h"

#include <string>

#include "core/ux/VOrnDefaultUx.h"
#include "core/ux/VOrnToggle.h"
#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace vorn {

// Keeps one pair of hidden windows under a persistent parent and carries out what their buttons
// and switches ask for. InitSystem must store the parent first, because InitWindow builds both
// windows under it. InitWindow then hands the saved switch states to the toggles, whose bindings
// lead back to the two SetState methods, and these apply a state and save it for the next build.
// The open and close methods share the two window references and raise their event before changing
// what is shown.
void VOrnDefaultUxSettings::InitSystem(engine::Transform& parent) {
  // While the first parent lives, later ones are ignored; once it is destroyed the reference tests
  // false and a new parent is accepted.
  if (_currentParent) return;
  _currentParent = engine::Ref<engine::Transform>(&parent);
  engine::DontDestroyOnLoad(parent.gameObject());
}

engine::GameObject& VOrnDefaultUxSettings::BuildWindow(const engine::TemplateRef& prefab, std::string_view name) const {
  engine::GameObject& window = engine::Instantiate(prefab, _currentParent.Get(), true);
  window.SetName(std::string(name));
  window.SetActive(false);
  return window;
}

void VOrnDefaultUxSettings::InitWindow() {
  // Each lobby entry leaves one pair: the windows of the previous entry go at the end of the frame.
  if (engine::GameObject* old = _currentWindowSettings.Get()) engine::Destroy(*old);
  if (engine::GameObject* old = _currentWindowExitGame.Get()) engine::Destroy(*old);
  // Destruction is deferred, so without this the references would still find the old windows while
  // the new pair is being built.
  _currentWindowSettings = nullptr;
  _currentWindowExitGame = nullptr;

  engine::GameObject& settingsWindow = BuildWindow(prefabWindowSettings, kWindowSettingsName);
  _currentWindowSettings = engine::Ref<engine::GameObject>(&settingsWindow);
  engine::GameObject& exitWindow = BuildWindow(prefabWindowExitGame, kWindowExitGameName);
  _currentWindowExitGame = engine::Ref<engine::GameObject>(&exitWindow);

  const bool soundState = engine::Prefs::GetBool(kSoundStateKey, true);
  const bool vibroState = engine::Prefs::GetBool(kVibroStateKey, true);
  // The window was hidden by BuildWindow, so the search has to include inactive objects. Toggles
  // with other names are left as they are.
  for (VOrnToggle* toggle : settingsWindow.GetComponentsInChildren<VOrnToggle>(true)) {
    const std::string& name = toggle->gameObject().Name();
    if (name == kToggleSoundName)
      toggle->Init(soundState);
    else if (name == kToggleVibroName)
      toggle->Init(vibroState);
  }
}

void VOrnDefaultUxSettings::OpenWindowExitGame() {
  // Listeners run while the window is still hidden, so EnabledSystem does not count it yet. The
  // event is raised even when no exit window lives.
  eventOpenWindow.handleOpenWindowExit.Invoke();
  if (engine::GameObject* window = _currentWindowExitGame.Get()) window->SetActive(true);
}

void VOrnDefaultUxSettings::CloseWindowExitGame() {
  // Raised without looking at the window's state, unlike in CloseWindowSettings.
  eventOpenWindow.handleCloseWindow.Invoke();
  if (engine::GameObject* window = _currentWindowExitGame.Get()) window->SetActive(false);
}

void VOrnDefaultUxSettings::OpenWindowSettings() {
  eventOpenWindow.handleOpenWindowSettings.Invoke();
  if (engine::GameObject* window = _currentWindowSettings.Get()) window->SetActive(true);
}

void VOrnDefaultUxSettings::CloseWindowSettings() {
  engine::GameObject* window = _currentWindowSettings.Get();
  // A second close in a row stops here, so listeners hear of one closing only once.
  if (window == nullptr || !window->ActiveSelf()) return;
  eventOpenWindow.handleCloseWindow.Invoke();
  window->SetActive(false);
}

bool VOrnDefaultUxSettings::EnabledSystem() const {
  const engine::GameObject* settingsWindow = _currentWindowSettings.Get();
  const engine::GameObject* exitWindow = _currentWindowExitGame.Get();
  // Reads each window's own active flag, so a hidden parent does not change the answer.
  return (settingsWindow != nullptr && settingsWindow->ActiveSelf()) ||
         (exitWindow != nullptr && exitWindow->ActiveSelf());
}

void VOrnDefaultUxSettings::ExitGame() { engine::Services::Application().Quit(); }

void VOrnDefaultUxSettings::SetStateSoundGame(bool state) {
  if (auto sound = _settings.Get()) {
    if (state) {
      sound->EnableMixer(SoundAssetType::Music);
      sound->EnableMixer(SoundAssetType::Effects);
    } else {
      sound->DisableMixer(SoundAssetType::Music);
      sound->DisableMixer(SoundAssetType::Effects);
    }
  } else {
    VOrnDefaultUx::LogError("Sound settings not set: the sound switch only saves its state");
  }
  // Saved on both paths, so a choice made without sound settings is still what the next InitWindow
  // gives the sound switch.
  engine::Prefs::SetBool(kSoundStateKey, state);
}

void VOrnDefaultUxSettings::SetStateVibrationGame(bool state) {
  engine::Services::Haptics().SetHapticsActive(state);
  engine::Prefs::SetBool(kVibroStateKey, state);
}

void VOrnDefaultUxSettings::ClickOpenPrivacyPolicy() { eventOpenPrivacyPolicy.handleClickOpenPrivacyPolice.Invoke(); }

}  // namespace vorn
