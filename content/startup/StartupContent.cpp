// Builders of the splash and level scenes and registration of the packet asset types.
// Depends on core/startup (loader, packets), core/settings (scene name), core/ui (splash
// view), the level world and game flow, and the engine's camera, UI text and log. Main thread
// only.
#include "content/startup/StartupContent.h"

#include <exception>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "content/Content.h"
#include "content/autoplay/Autoplayer.h"
#include "content/autoplay/LevelQuota.h"
#include "content/autoplay/StateHash.h"
#include "content/level/GameFlowContent.h"
#include "content/level/LevelWorld.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/startup/VornLoader.h"
#include "core/startup/VornPacket.h"
#include "core/startup/VornPacketLoader.h"
#include "core/startup/VornSplashScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"

namespace content {
namespace {

void BuildSplashScene(engine::Scene) {
  engine::GameObject& cameraObject = engine::GameObject::Create("SplashCamera");
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);

  engine::GameObject& canvasObject = engine::ui::UiObject::Create("SplashCanvas");
  canvasObject.AddComponent<engine::ui::Canvas>();
  engine::GameObject& backgroundObject = engine::ui::UiObject::Create("Background", &canvasObject.transform());
  engine::ui::RectTransform& backgroundRect = engine::ui::UiObject::Rect(backgroundObject);
  backgroundRect.SetAnchorMin({0, 0});
  backgroundRect.SetAnchorMax({1, 1});
  auto& background = backgroundObject.AddComponent<engine::ui::Image>();
  engine::GameObject& statusObject = engine::ui::UiObject::Create("Status", &canvasObject.transform());
  // Across the screen's middle, centred, light on the dark splash colour.
  engine::ui::RectTransform& statusRect = engine::ui::UiObject::Rect(statusObject);
  statusRect.SetAnchorMin({0.0f, 0.5f});
  statusRect.SetAnchorMax({1.0f, 0.5f});
  statusRect.SetSizeDelta({0.0f, 60.0f});
  statusRect.SetAnchoredPosition({0.0f, 0.0f});
  auto& status = statusObject.AddComponent<engine::ui::Text>();
  status.SetText("");
  status.SetFontSize(28);
  status.SetColor(engine::Color{0.97f, 0.97f, 0.97f, 1.0f});
  status.SetAlignment(engine::ui::TextAnchor::MiddleCenter);

  auto& view = canvasObject.AddComponent<vorn::VornSplashScreen>();
  view.textLoaded = &status;
  view.background = &background;

  engine::GameObject& loaderObject = engine::GameObject::Create("VornLoader");
  auto& loader = loaderObject.AddComponent<vorn::VornLoader>();
  loader.coreCamera = &camera;
  loader.packetLoader = engine::Resources::Load<vorn::VornPacketLoader>(std::string(kPacketLoaderAsset));
}

RunTools gRunTools;
bool gLevelStartFailed = false;

// A level that cannot be built or started leaves a blank screen that would run for ever: in a
// shipped game only a damaged or missing data asset does that (the exception names it), so the
// player is told once what to do and the run ends before the game flow could save anything.
void FailLevelStart(const std::exception& e) {
  constexpr std::string_view kAdvice = "reinstall the game";
  const std::string_view why = e.what();
  gLevelStartFailed = true;
  engine::Log::Error(fmt::format("the game's data is damaged, so the level cannot start: {}{}", why,
                                 why.ends_with(kAdvice) ? "" : fmt::format("; {}", kAdvice)));
  engine::World::Current().RequestQuit();
}

// Starts the game flow once the scene's build is over: the lobby entry loads a location, which
// needs the pathfinding of the finished scene enabled.
class LevelFlowStart : public engine::Behaviour {
 public:
  LevelWorld world;
  RunTools tools;

 protected:
  void Start() override {
    game::GameManager* started = nullptr;
    try {
      started = &StartGameFlow(world);
    } catch (const std::exception& e) {
      FailLevelStart(e);
      return;
    }
    game::GameManager& manager = *started;
    if (tools.autoplay) AddAutoplayer(world);
    if (tools.levels > 0) {
      engine::GameObject& quota = engine::GameObject::Create("LevelQuota");
      quota.AddComponent<LevelQuota>().Watch(manager, tools.levels);
    }
    if (!tools.stateHashFile.empty())
      engine::GameObject::Create("StateHash")
          .AddComponent<StateHash>()
          .Watch(world, tools.stateHashFile, tools.onStateHashFailed, tools.stateHashFd);
    engine::Destroy(gameObject());
  }
};

void BuildLevelScene(engine::Scene scene) {
  gLevelStartFailed = false;
  engine::GameObject::Create(std::string(kLevelMarker));
  auto& start = engine::GameObject::Create("LevelFlowStart").AddComponent<LevelFlowStart>();
  try {
    start.world = BuildLevelWorld();
  } catch (const std::exception& e) {
    FailLevelStart(e);
    // What was built stays inactive: its hooks would load the broken asset again and report it
    // once more each, and nothing of it is to run.
    for (engine::GameObject* root : scene.GetRootGameObjects()) root->SetActive(false);
    return;
  }
  start.tools = gRunTools;
}

}  // namespace

void SetRunTools(const RunTools& tools) { gRunTools = tools; }

bool LevelStartFailed() { return gLevelStartFailed; }

void RegisterStartupContent() {
  engine::Resources::RegisterType<vorn::VornPacketLoader>();
  engine::Resources::RegisterType<vorn::LoadPacketBundle>();
  engine::SceneRegistry::Register(std::string(vorn::VornGameSettingsSo::SplashScreenSceneName), "Vorn/Scenes/",
                                  BuildSplashScene);
  engine::SceneRegistry::Register(std::string(kLevelScene), "Scenes/", BuildLevelScene);
}

}  // namespace content
