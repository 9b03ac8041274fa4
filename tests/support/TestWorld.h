// TestWorld: a world for tests that steps frames with a fixed frame time and a seeded random
// source, so every case is deterministic. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"

namespace engine::testing {

// Fixture base: a fresh world per test (seed 1, 60 frames per second unless changed).
class TestWorld : public ::testing::Test {
 protected:
  explicit TestWorld(float frameTime = 1.0f / 60.0f, uint32_t seed = 1) {
    WorldOptions options;
    options.fixedFrameTime = frameTime;
    options.seed = seed;
    options.assetsDir = RAILWARDEN_ASSETS_DIR;
    world = std::make_unique<World>(options);
  }
  ~TestWorld() override { world.reset(); }

  // Steps the given number of frames.
  void Step(int frames = 1) { world->Step(frames); }

  std::unique_ptr<World> world;
};

}  // namespace engine::testing
