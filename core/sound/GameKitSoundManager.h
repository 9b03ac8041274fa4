// GameKitSoundManager: the sound manager that a game kit brings, present here only as a
// framework singleton under the singleton root, created by its first-priority start-up action.
// The kit's own behaviour is not part of this system and the game never calls it.
// Depends on VornSingleton and VornLoader. Main thread only.
#pragma once

#include <string_view>

#include "core/foundation/VornSingleton.h"
#include "core/startup/VornLoader.h"

namespace vorn {

class GameKitSoundManager : public VornSingleton<GameKitSoundManager> {
 public:
  static constexpr std::string_view FullName = "GameKit.Sound.GameKitSoundManager";

  // Subsystem-registration hook: appends the cached action to the first-priority list (when
  // the list is still there).
  static void SubsystemRegistration();
  // The cached action: creates the singleton under the root and writes one informational line.
  [[nodiscard]] static const VornLoader::Action& Action();
};

}  // namespace vorn
