// The UI framework's content: the templates of the main canvas and of the lobby window that
// the shipped UI settings ("VornUiManagerSettings") name. Depends on core/ui and engine/ui.
// Main thread only; idempotent, call once per process before the first world boots.
#pragma once

#include <string_view>

namespace vorn {

// Template names used by assets/resources/VornUiManagerSettings.json and ui/*.json.
inline constexpr std::string_view kMainCanvasTemplate = "VornMainCanvas";
inline constexpr std::string_view kLobbyWindowTemplate = "VornLobbyWindow";

// Registers the settings and UI asset types (RegisterSettingsTypes) and the UI templates.
void RegisterUiContent();

}  // namespace vorn
