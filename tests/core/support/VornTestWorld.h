// VornTestWorld: a test world for the framework: the framework's statics are reset before
// and after each case, the asset types are registered, and the application, game services
// and remote configuration are fakes the case can script. Main thread only.
#pragma once

#include <cmath>
#include <memory>

#include "core/foundation/VornStatics.h"
#include "core/settings/VornSettingsRegistration.h"
#include "core/startup/VornLoader.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "tests/support/TestWorld.h"

namespace vorn::testing {

class VornTestWorld : public engine::testing::TestWorld {
 protected:
  VornTestWorld() {
    VornStatics::ResetForTests();
    ResetLoaderLists();
    RegisterSettingsTypes();
    auto application = std::make_unique<engine::FakeApplication>();
    app = application.get();
    engine::Services::SetApplication(std::move(application));
    auto services = std::make_unique<engine::FakeGameServices>();
    gameServices = services.get();
    engine::Services::SetGameServices(std::move(services));
    auto config = std::make_unique<engine::FakeRemoteConfig>();
    remoteConfig = config.get();
    engine::Services::SetRemoteConfig(std::move(config));
  }
  ~VornTestWorld() override {
    world.reset();
    VornStatics::ResetForTests();
    ResetLoaderLists();
  }

  // Steps whole frames until at least `seconds` of game time have passed from now.
  void StepSeconds(double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
    Step(frames);
  }

  static void ResetLoaderLists() {
    VornLoader::AfterAnalyticsInitializeFuncList.clear();
    VornLoader::SystemsInitializeFuncListFirstPriority = VornLoader::ActionList{};
    VornLoader::SystemsInitializeFuncList = VornLoader::ActionList{};
    VornLoader::UpdateStateLoaderFuncList = VornLoader::StatusList{};
    VornLoader::SystemsInitializeFuncListLastPriority = VornLoader::ActionList{};
    VornLoader::SystemsInitializeFuncListInGameSystems.clear();
    VornLoader::GameStartActionAfterLoadCores = nullptr;
  }

  engine::FakeApplication* app = nullptr;
  engine::FakeGameServices* gameServices = nullptr;
  engine::FakeRemoteConfig* remoteConfig = nullptr;
};

}  // namespace vorn::testing
