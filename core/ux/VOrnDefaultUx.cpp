// VOrnDefaultUx: the core object's creation, the back key and the prefix log.
// Depends on engine/core GameObject, Resources and Log. Main thread only.
#include "core/ux/VOrnDefaultUx.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vorn {

void VOrnDefaultUx::SubsystemRegistration() {
  engine::GameObject& go = engine::GameObject::Create(std::string(kCoreObjectName));
  go.AddComponent<VOrnDefaultUx>();
}

void VOrnDefaultUx::Awake() {
  _settings = engine::Resources::Load<VOrnDefaultUxSettings>(std::string(VOrnDefaultUxSettings::kResourceName));
  if (_settings) {
    _settings->InitSystem(transform());
    Log("System loaded...");
  } else {
    LogError("Settings not found!");
  }
  _input = std::make_unique<VOrnDefaultUxInput>();
  _input->Input().Back().performed.Add(*this, &VOrnDefaultUx::OnBackPerformed);
}

void VOrnDefaultUx::OnEnable() {
  if (_input) _input->Enable();
}

void VOrnDefaultUx::OnDisable() {
  if (_input) _input->Disable();
}

void VOrnDefaultUx::OnBackPerformed(engine::InputAction::CallbackContext&) { ClickEscape(); }

void VOrnDefaultUx::ClickEscape() {
  // Without an exit window there is nothing to open; the event would announce a window that
  // never shows.
  if (!_settings || _settings->CurrentWindowExitGame() == nullptr) return;
  _settings->OpenWindowExitGame();
}

void VOrnDefaultUx::Log(std::string_view message) { engine::Log::Info(fmt::format("{}: {}", _prefix, message)); }

void VOrnDefaultUx::LogError(std::string_view message) { engine::Log::Error(fmt::format("{}: {}", _prefix, message)); }

}  // namespace vorn
