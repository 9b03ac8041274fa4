// Start-up phase hooks in registration order. Main thread only.
#include "engine/core/StartupHooks.h"

#include <array>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

struct Hook {
  std::string name;
  std::function<void()> action;
};

std::array<std::vector<Hook>, 5>& Hooks() {
  static std::array<std::vector<Hook>, 5> hooks;
  return hooks;
}

}  // namespace

void StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> hook) {
  Hooks().at(static_cast<size_t>(phase)).push_back({std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupPhase phase) {
  // Index walk: a hook may register more hooks of the same phase, which then run too.
  auto& hooks = Hooks().at(static_cast<size_t>(phase));
  for (size_t i = 0; i < hooks.size(); ++i) {
    try {
      auto action = hooks[i].action;
      action();
    } catch (const std::exception& e) {
      Log::Error(fmt::format("start-up hook '{}' failed", hooks[i].name));
      Log::Exception(e);
    }
  }
}

void StartupHooks::Clear() {
  for (auto& h : Hooks()) h.clear();
}

void BootFirstScene(const std::string& firstScene) {
  StartupHooks::Run(StartupPhase::SubsystemRegistration);
  StartupHooks::Run(StartupPhase::AfterAssembliesLoaded);
  StartupHooks::Run(StartupPhase::BeforeSplashScreen);
  StartupHooks::Run(StartupPhase::BeforeSceneLoad);
  SceneManager::LoadScene(firstScene, LoadSceneMode::Single);
  StartupHooks::Run(StartupPhase::AfterSceneLoad);
}

}  // namespace engine
