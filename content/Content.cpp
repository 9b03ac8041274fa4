// Registration of the default game's content.
#include "content/Content.h"

#include "content/kits/KitScenes.h"
#include "content/level/LevelWorld.h"
#include "content/startup/StartupContent.h"
#include "content/testscene/BackendTestScene.h"
#include "content/ui/VornUiContent.h"
#include "content/ux/UxContent.h"
#include "core/settings/VornSettingsRegistration.h"
#include "core/startup/VornStartupRegistration.h"
#include "core/ui/VornFps.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameLoader.h"

namespace content {
namespace {
constexpr const char* kBootScene = "Boot";
}

void RegisterContent() {
  static bool done = false;
  if (done) return;
  done = true;
  // The boot scene stands in for the engine's first scene; the framework then loads the
  // splash scene additively and the start-up takes over from there.
  engine::SceneRegistry::Register(kBootScene, "Scenes/", [](engine::Scene) { engine::GameObject::Create("Boot"); });
  RegisterStartupContent();
  RegisterBackendTestScene();
  RegisterLevelTemplates();
  kits::RegisterKitScenes();
  // Subsystem-registration order: the game core first (core state, scene manager), then the
  // kits, the settings and UI framework, and the game's loader.
  vorn::RegisterFrameworkStartupHooks();
  vorn::RegisterSettingsTypes();
  vorn::RegisterUiContent();
  vorn::VornFps::RegisterFpsConsoleTemplate();
  vorn::RegisterUxContent();
  game::GameLoader::RegisterStartupHooks();
  game::RegisterGameAssets();
}

std::string FirstScene() { return kBootScene; }

std::string LevelScene() { return std::string(kLevelScene); }

}  // namespace content
