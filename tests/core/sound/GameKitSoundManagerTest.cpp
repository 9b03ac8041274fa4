// Tests of the game kit's sound manager: its first-priority registration and its creation as a
// framework singleton under the singleton root.
#include <gtest/gtest.h>

#include "core/foundation/VornRootForSingletons.h"
#include "core/sound/GameKitSoundManager.h"
#include "core/startup/VornLoader.h"
#include "engine/core/Log.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

class GameKitSoundManagerTest : public testing::FrameworkTestWorld {};

TEST_F(GameKitSoundManagerTest, ItsFirstPriorityActionCreatesItUnderTheRootWithOneLine) {
  GameKitSoundManager::SubsystemRegistration();
  ASSERT_EQ(VornLoader::SystemsInitializeFuncListFirstPriority->size(), 1u);
  EXPECT_FALSE(GameKitSoundManager::HasInstance()) << "registering creates nothing yet";

  engine::ScopedLogCapture capture;
  VornLoader::SystemsInitializeFuncListFirstPriority->front()();
  ASSERT_TRUE(GameKitSoundManager::HasInstance());
  GameKitSoundManager* manager = GameKitSoundManager::Instance();
  EXPECT_EQ(manager->gameObject().Name(), "[VOrn] GameKit.Sound.GameKitSoundManager");
  EXPECT_EQ(manager->transform().Parent(), VornRootForSingletons::Instance());
  EXPECT_EQ(capture->Count(engine::LogLevel::Info), 1);
  EXPECT_EQ(capture->entries.size(), 1u);

  // Run again (a second registration's copy of the action): the same one stays.
  VornLoader::SystemsInitializeFuncListFirstPriority->front()();
  EXPECT_EQ(GameKitSoundManager::Instance(), manager);
  EXPECT_EQ(world->FindObjectsOfType<GameKitSoundManager>().size(), 1u);
}

TEST_F(GameKitSoundManagerTest, AfterTheLoaderIsGoneItsRegistrationAppendsNothing) {
  VornLoader::SystemsInitializeFuncListFirstPriority.reset();
  GameKitSoundManager::SubsystemRegistration();
  EXPECT_FALSE(VornLoader::SystemsInitializeFuncListFirstPriority.has_value());
  EXPECT_FALSE(GameKitSoundManager::HasInstance());
}

}  // namespace
}  // namespace vorn
