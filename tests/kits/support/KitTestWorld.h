// KitTestWorld: a test world for the kits — fixed frame time (a quarter second unless
// changed, so whole seconds are whole frames), a seeded random source, its own asset and save
// folders in a temporary directory (so a case can write the few assets it needs and start the
// world again over the same saves), and the framework's statics reset around every case.
// Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "core/foundation/VornStatics.h"
#include "engine/core/World.h"

namespace vorn::testing {

class KitTestWorld : public ::testing::Test {
 protected:
  explicit KitTestWorld(float frameTime = 0.25f) : _frameTime(frameTime) {
    VornStatics::ResetForTests();
    static int counter = 0;
    root = std::filesystem::temp_directory_path() /
           ("railwarden-kits-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets" / "resources");
    std::filesystem::create_directories(root / "data");
    for (const char* folder : {"fonts", "sprites"}) {
      const auto shipped = std::filesystem::path(RAILWARDEN_ASSETS_DIR) / folder;
      if (std::filesystem::exists(shipped))
        std::filesystem::create_directory_symlink(shipped, root / "assets" / folder);
    }
    MakeWorld();
  }
  ~KitTestWorld() override {
    world.reset();
    VornStatics::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  // A fresh world over the same folders: the next launch of the game.
  void MakeWorld() {
    world.reset();
    VornStatics::ResetForTests();
    engine::WorldOptions options;
    options.fixedFrameTime = _frameTime;
    options.seed = 1;
    options.assetsDir = (root / "assets").string();
    options.dataDir = (root / "data").string();
    world = std::make_unique<engine::World>(options);
  }

  // Writes assets/resources/<name>.json (before the world loads it).
  void WriteResource(const std::string& name, const nlohmann::json& json) {
    const auto path = root / "assets" / "resources" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json.dump(2);
  }

  void Step(int frames = 1) { world->Step(frames); }
  // Steps whole seconds of game time.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / _frameTime + 0.5f)); }

  std::filesystem::path root;
  std::unique_ptr<engine::World> world;

 private:
  float _frameTime;
};

}  // namespace vorn::testing
