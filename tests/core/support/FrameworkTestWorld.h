// FrameworkTestWorld: a test world for the start-up framework with its own save store in a
// temporary folder; every static holder of the framework (singleton slots, loader lists,
// core state, scene-manager requests, update queue, dispatcher queue) is reset before and
// after each case. Main thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "core/foundation/VornMainThreadDispatcherPlayMode.h"
#include "core/foundation/VornRootForSingletons.h"
#include "core/foundation/VornStatics.h"
#include "core/foundation/VornUpdateLoop.h"
#include "core/startup/VornGameCore.h"
#include "core/startup/VornLoader.h"
#include "core/startup/VornSceneManager.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace vorn::testing {

inline void ResetFrameworkStatics() {
  VornStatics::ResetForTests();
  VornLoader::ResetForTests();
  VornGameCore::ResetForTests();
  VornSceneManager::ResetForTests();
  VornRootForSingletons::ResetForTests();
  VornUpdateLoop::ResetQueueForTests();
  VornMainThreadDispatcherPlayMode::ResetQueueForTests();
}

class FrameworkTestWorld : public ::testing::Test {
 protected:
  FrameworkTestWorld() {
    ResetFrameworkStatics();
    dataDir = std::filesystem::temp_directory_path() /
              ("vorn-fw-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    MakeWorld();
  }
  ~FrameworkTestWorld() override {
    world.reset();
    ResetFrameworkStatics();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  // A fresh world over the same data folder (a second launch), optionally over other assets.
  void MakeWorld(const std::string& assetsDir = RAILWARDEN_ASSETS_DIR) {
    world.reset();
    ResetFrameworkStatics();
    engine::WorldOptions options;
    options.fixedFrameTime = 1.0f / 60.0f;
    options.seed = 1;
    options.assetsDir = assetsDir;
    options.dataDir = dataDir.string();
    world = std::make_unique<engine::World>(options);
  }

  void Step(int frames = 1) { world->Step(frames); }
  // Steps frames until the condition holds: start-up hops through worker threads, which a
  // busy machine may run late, so each frame also yields a millisecond of real time.
  template <class Condition>
  bool StepUntil(Condition condition, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }

  static int& Counter() {
    static int counter = 0;
    return counter;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<engine::World> world;
};

}  // namespace vorn::testing
