// StartupBoot: boots a framework test world the way the application does, on a small splash
// scene (camera, loader, a stand-in splash view) and a boot scene. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/settings/VornSettingsRegistration.h"
#include "core/startup/VornGameCore.h"
#include "core/startup/VornLoader.h"
#include "core/startup/VornPacketLoader.h"
#include "core/ui/VornFps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/render/Camera.h"

namespace vorn::testing {

// Marks the splash as up before its first frame and records the status texts.
class SplashStandIn : public engine::Behaviour {
 public:
  inline static std::vector<std::string> texts;
  void Start() override {
    if (VornLoader::UpdateStateLoaderFuncList)
      VornLoader::UpdateStateLoaderFuncList->push_back([](const std::string& text) { texts.push_back(text); });
    if (VornGameSettings* settings = VornGameSettings::Instance()) settings->SetSplashScreenLoaded(true);
  }
};

struct SplashOptions {
  std::shared_ptr<VornPacketLoader> packetLoader;
  bool withView = true;
};

inline SplashOptions& CurrentSplashOptions() {
  static SplashOptions options;
  return options;
}

// Registers the boot and splash scenes and the core's phase hooks, then boots.
inline void BootFramework(SplashOptions options = {}) {
  RegisterSettingsTypes();
  engine::StartupHooks::Clear();
  SplashStandIn::texts.clear();
  CurrentSplashOptions() = std::move(options);
  engine::SceneRegistry::Register("Boot", "Scenes/", [](engine::Scene) { engine::GameObject::Create("Boot"); });
  engine::SceneRegistry::Register(std::string(VornGameSettingsSo::SplashScreenSceneName), "Vorn/", [](engine::Scene) {
    auto& cam = engine::GameObject::Create("SplashCamera").AddComponent<engine::Camera>();
    auto& loader = engine::GameObject::Create("Loader").AddComponent<VornLoader>();
    loader.coreCamera = &cam;
    loader.packetLoader = CurrentSplashOptions().packetLoader;
    if (CurrentSplashOptions().withView) engine::GameObject::Create("View").AddComponent<SplashStandIn>();
  });
  // As the application does: debug builds show the frame-rate console the settings name.
  VornFps::RegisterFpsConsoleTemplate();
  VornGameCore::RegisterStartupHooks();
  engine::BootFirstScene("Boot");
}

// The loader states in the order the engine's debug log reported them.
inline std::vector<std::string> LoggedLoaderStates(const engine::CaptureLogSink& sink) {
  std::vector<std::string> states;
  const std::string prefix = "start-up loader state: ";
  for (const auto& e : sink.entries)
    if (e.level == engine::LogLevel::Debug && e.text.rfind(prefix, 0) == 0)
      states.push_back(e.text.substr(prefix.size()));
  return states;
}

}  // namespace vorn::testing
