// StartupHooks: actions that run at fixed phases of start-up, registered explicitly by the
// layers (never through static initialisation across files) and run in registration order.
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class StartupPhase {
  SubsystemRegistration = 0,
  AfterAssembliesLoaded = 1,
  BeforeSplashScreen = 2,
  BeforeSceneLoad = 3,
  AfterSceneLoad = 4,
};

class StartupHooks {
 public:
  // Adds a hook; `name` appears in logs when it throws.
  static void Register(StartupPhase phase, std::string name, std::function<void()> hook);
  // Runs the phase's hooks in registration order; a hook that throws is logged and the
  // others still run.
  static void Run(StartupPhase phase);
  static void Clear();
};

// Boots a world the way the application starts: the first three phases, the hooks before
// the first scene, the first scene (loaded as Single), then the after-load hooks.
void BootFirstScene(const std::string& firstScene);

}  // namespace engine
