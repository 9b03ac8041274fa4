// The default UX's content: the settings and exit windows, the user-settings menu and its
// row, and the review window, with their designer bindings; plus the registration of the
// framework's default-UX, user-settings and sound types and hooks. Main thread only.
#pragma once

#include <string_view>

namespace vorn {

// Template names.
inline constexpr std::string_view kWindowSettingsTemplate = "VOrnWindowSettings";
inline constexpr std::string_view kWindowExitGameTemplate = "VOrnWindowExitGame";
inline constexpr std::string_view kUserSettingsRowTemplate = "VornUserSettingsRow";
inline constexpr std::string_view kUserSettingsMenuTemplate = "VornUserSettingsMenu";
inline constexpr std::string_view kWindowReviewTemplate = "VornWindowReview";
// The click sound the windows' buttons play.
inline constexpr std::string_view kClickSoundAsset = "Sounds/SoundClickUI";

// Registers the types, templates and start-up hooks (idempotent).
void RegisterUxContent();

}  // namespace vorn
