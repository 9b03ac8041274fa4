// Tests of the game services: the local stand-in's frame timing and order rules, the fake's
// scripted failures, haptics recording and the registry's choice of implementations.
#include <gtest/gtest.h>

#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Drives asynchronous game services one frame at a time and checks state before and after each
// step, since their tasks finish as the world advances. The other tests cover the recorded haptic
// patterns and the registry, which falls back to local implementations when no replacement is
// installed.
class GameServicesTest : public testing::TestWorld {};

TEST_F(GameServicesTest, LocalServicesInitialiseAndSignInOneFrameEach) {
  LocalGameServices services;
  EXPECT_THROW(services.SignInAnonymouslyAsync().GetResult(), std::logic_error) << "sign-in needs initialisation";
  Task<void> init = services.InitializeAsync();
  // Made while the first call is still running, so it must join that initialisation instead of
  // failing or starting over.
  Task<void> second = services.InitializeAsync();
  EXPECT_EQ(services.State(), ServicesInitializationState::Initializing);
  Step();
  EXPECT_TRUE(init.IsCompleted());
  EXPECT_EQ(services.State(), ServicesInitializationState::Initialized);
  Step();
  EXPECT_TRUE(second.IsCompleted()) << "a concurrent call completes with the first";
  Task<void> signIn = services.SignInAnonymouslyAsync();
  EXPECT_FALSE(services.IsSignedIn());
  Step();
  // GetResult rethrows a stored error, so a failed sign-in would end the test here with its own
  // message.
  signIn.GetResult();
  EXPECT_TRUE(services.IsSignedIn());
  EXPECT_TRUE(services.InitializeAsync().IsCompleted()) << "initialised services complete at once";
}

TEST_F(GameServicesTest, FakeFailsOnTheScriptedCall) {
  FakeGameServices fake;
  // Entries are call numbers counted from 1: the first InitializeAsync fails and the second
  // succeeds, which makes initializeCalls 2 at the end.
  fake.initializeFailures = {1};
  Task<void> first = fake.InitializeAsync();
  Step();
  EXPECT_THROW(first.GetResult(), std::runtime_error);
  EXPECT_EQ(fake.State(), ServicesInitializationState::Uninitialized);
  // With no frames to wait, the next call is complete on return, so its result can be taken
  // without a Step.
  fake.initializeFrames = 0;
  fake.InitializeAsync().GetResult();
  EXPECT_EQ(fake.State(), ServicesInitializationState::Initialized);
  EXPECT_EQ(fake.initializeCalls, 2);
}

TEST_F(GameServicesTest, DesktopHapticsKeepTheLastPatternsWhileActive) {
  // There is room for two patterns, so Selection is no longer listed once LightImpact and
  // SoftImpact have been played.
  DesktopHaptics haptics(2);
  haptics.PlayPreset(HapticPatterns::Selection);
  haptics.SetHapticsActive(false);
  haptics.PlayPreset(HapticPatterns::Failure);
  haptics.SetHapticsActive(true);
  haptics.PlayPreset(HapticPatterns::LightImpact);
  haptics.PlayPreset(HapticPatterns::SoftImpact);
  EXPECT_EQ(haptics.Recent(), (std::vector<HapticPatterns>{HapticPatterns::LightImpact, HapticPatterns::SoftImpact}));
  try {
    haptics.PlayPreset(static_cast<HapticPatterns>(42));
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("pattern"), std::string::npos);
  }
}

TEST_F(GameServicesTest, RegistryGivesLocalDefaultsAndInstalledFakes) {
  EXPECT_NE(dynamic_cast<LocalApplication*>(&Services::Application()), nullptr);
  EXPECT_NE(dynamic_cast<DemoAdNetwork*>(&Services::Ads()), nullptr);
  auto fake = std::make_unique<FakeAnalytics>();
  // The registry takes ownership in the move below, so the reference is taken first. It must not
  // be used once SetAnalytics(nullptr) has replaced the fake.
  FakeAnalytics& analytics = *fake;
  Services::SetAnalytics(std::move(fake));
  Services::Analytics().LevelStarted(4);
  EXPECT_EQ(analytics.calls, (std::vector<std::string>{"LevelStarted(4)"}));
  // Null removes the installed object and brings the local default back, which also keeps the fake
  // out of later tests.
  Services::SetAnalytics(nullptr);
  EXPECT_NE(dynamic_cast<LocalAnalytics*>(&Services::Analytics()), nullptr);
  auto* config = dynamic_cast<LocalRemoteConfig*>(&Services::RemoteConfig());
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Options().source, std::string(RAILWARDEN_ASSETS_DIR) + "/remote-config.json");
}

}  // namespace
}  // namespace engine
