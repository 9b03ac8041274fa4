// Tests of the interstitial ads on the fake network, with a frame time of 1/8 s so that the
// cooldown reaches exactly 0: the start 100 ms after the first settings with ads on, the
// cooldown boundary, ready and not ready, ads switched off with the timer below 0, two settings
// close together starting the network once, a start cut short by the controller's end, no start
// without a key, the growing wait before a failed load is retried, and a controller created
// after the start.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "game/ads/AdsController.h"
#include "game/ads/RemoteConfigController.h"
#include "game/flow/GameManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Settings = RemoteConfigController::Settings;
using Outcome = engine::FakeAdNetwork::LoadOutcome;

constexpr float kFrame = 0.125f;

class AdsFixture : public engine::testing::TestWorld {
 protected:
  explicit AdsFixture(float frameTime) : TestWorld(frameTime) {
    AdsController::ResetForTests();
    engine::Services::SetAnalytics(std::make_unique<engine::FakeAnalytics>());
    engine::Services::SetApplication(std::make_unique<engine::FakeApplication>());
    auto network = std::make_unique<engine::FakeAdNetwork>();
    ads = network.get();
    engine::Services::SetAds(std::move(network));
    manager = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    // Kept inactive: its start-up never runs, and the tests raise its event themselves.
    engine::GameObject& settings = engine::GameObject::Create("RemoteConfig");
    settings.SetActive(false);
    remote = &settings.AddComponent<RemoteConfigController>();
  }
  ~AdsFixture() override { AdsController::ResetForTests(); }

  AdsController& MakeController() {
    engine::GameObject& object = engine::GameObject::Create("Ads");
    object.SetActive(false);
    auto& controller = object.AddComponent<AdsController>();
    controller.SetGameManager(manager);
    controller.SetRemoteConfigController(remote);
    object.SetActive(true);
    return controller;
  }

  // Hands the settings over as the remote controller does and steps to the frame the start ends in.
  AdsController& Started(float cooldown) {
    AdsController& controller = MakeController();
    ads->loadOutcomes = {Outcome::Fill};
    remote->OnLoadRemoteSettingsEvent.Invoke(Settings(cooldown, true, "abcdefghi"));
    for (int frame = 0; frame < 10 && !AdsController::IsInitialization(); ++frame) Step();
    EXPECT_TRUE(AdsController::IsInitialization());
    return controller;
  }

  void CompleteLevel() { manager->SetCurrentState(GameState::LevelComplete); }

  engine::FakeAdNetwork* ads = nullptr;
  GameManager* manager = nullptr;
  RemoteConfigController* remote = nullptr;
};

class AdsControllerTest : public AdsFixture {
 protected:
  AdsControllerTest() : AdsFixture(kFrame) {}
};

// Frames of 1/60 s: the 100 ms wait spans several of them.
class AdsControllerAt60FpsTest : public AdsFixture {
 protected:
  AdsControllerAt60FpsTest() : AdsFixture(1.0f / 60.0f) {}
};

TEST_F(AdsControllerTest, StartsTheNetworkOnceAfterTheWaitWithTheKeyAndThePluginVersion) {
  MakeController();
  // Two completions in the same frame, before the first start has ended.
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(3, true, "abcdefghi"));
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(3, true, "abcdefghi"));
  EXPECT_TRUE(ads->initKeys.empty());
  Step(3);
  EXPECT_EQ(ads->initKeys, std::vector<std::string>{"abcdefghi"});
  EXPECT_EQ(ads->pluginVersions, std::vector<std::string>{"7.2.1-ri"});
  EXPECT_EQ(ads->loadCalls, 1);
  // Later settings do not start it again.
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(3, true, "otherkey1"));
  Step(3);
  EXPECT_EQ(ads->initKeys.size(), 1u);
}

TEST_F(AdsControllerAt60FpsTest, AControllerDestroyedDuringTheWaitLeavesTheStartToTheNextSettings) {
  AdsController& first = MakeController();
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(3, true, "abcdefghi"));
  engine::Destroy(first.gameObject());
  Step(12);
  EXPECT_TRUE(ads->initKeys.empty());
  EXPECT_FALSE(AdsController::IsInitialization());

  MakeController();
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(3, true, "abcdefghi"));
  Step(12);
  EXPECT_EQ(ads->initKeys, std::vector<std::string>{"abcdefghi"});
}

TEST_F(AdsControllerTest, ShowsOnlyOnceTheCooldownIsBelowZeroAndThenStartsItAgain) {
  AdsController& controller = Started(1);
  EXPECT_FLOAT_EQ(controller.CurrentTime(), 1);
  Step(8);
  ASSERT_EQ(controller.CurrentTime(), 0.0f);
  CompleteLevel();
  EXPECT_EQ(ads->showCalls, 0);

  Step();
  ads->loadOutcomes = {Outcome::Fill};
  CompleteLevel();
  EXPECT_EQ(ads->showCalls, 1);
  EXPECT_FLOAT_EQ(controller.CurrentTime(), 1);
  // The close asked for the next interstitial.
  EXPECT_EQ(ads->loadCalls, 2);
  EXPECT_TRUE(ads->ready);

  CompleteLevel();
  EXPECT_EQ(ads->showCalls, 1);
}

TEST_F(AdsControllerTest, OnlyACompletedLevelAsksForAnInterstitial) {
  Started(0);
  Step();
  for (GameState state : {GameState::Lobby, GameState::Game, GameState::BossFait}) manager->SetCurrentState(state);
  EXPECT_EQ(ads->showCalls, 0);
  CompleteLevel();
  EXPECT_EQ(ads->showCalls, 1);
}

TEST_F(AdsControllerTest, NothingReadyShowsNothingAndKeepsTheTimerRunning) {
  AdsController& controller = Started(0);
  ads->ready = false;
  Step(2);
  CompleteLevel();
  EXPECT_EQ(ads->showCalls, 0);
  EXPECT_FLOAT_EQ(controller.CurrentTime(), -2 * kFrame);
  ads->ready = true;
  CompleteLevel();
  EXPECT_EQ(ads->showCalls, 1);
}

TEST_F(AdsControllerTest, AdsSwitchedOffWithTheTimerBelowZeroShowNothingAndStopTheTimer) {
  AdsController& controller = Started(0);
  Step(2);
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(0, false, "abcdefghi"));
  const float stopped = controller.CurrentTime();
  ASSERT_LT(stopped, 0);
  Step(4);
  EXPECT_EQ(controller.CurrentTime(), stopped);
  CompleteLevel();
  EXPECT_EQ(ads->showCalls, 0);
}

TEST_F(AdsControllerTest, AdsOffOrNoKeyNeverStartTheNetwork) {
  AdsController& controller = MakeController();
  for (const Settings& settings : {Settings(0, false, "abcdefghi"), Settings(0, true, "")}) {
    remote->OnLoadRemoteSettingsEvent.Invoke(settings);
    Step(4);
    ads->ready = true;
    CompleteLevel();
  }
  EXPECT_TRUE(ads->initKeys.empty());
  EXPECT_EQ(ads->showCalls, 0);
  EXPECT_FALSE(AdsController::IsInitialization());
  // A key arriving later starts it.
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(0, true, "abcdefghi"));
  Step(2);
  EXPECT_EQ(ads->initKeys, std::vector<std::string>{"abcdefghi"});
  EXPECT_FLOAT_EQ(controller.CurrentTime(), -kFrame);
}

TEST_F(AdsControllerTest, AFailedLoadIsRetriedAfterAWaitThatDoublesUpToAMinute) {
  MakeController();
  ads->loadOutcomes = std::deque<Outcome>(9, Outcome::Fail);
  ads->loadOutcomes.push_back(Outcome::Fill);
  ads->loadOutcomes.push_back(Outcome::Fail);
  remote->OnLoadRemoteSettingsEvent.Invoke(Settings(0, true, "abcdefghi"));
  Step(1);
  ASSERT_EQ(ads->loadCalls, 1);
  // Load n + 1 follows load n after min(2^(n-1), 60) s; a fill resets the wait to 1 s.
  const std::vector<float> waits = {1, 2, 4, 8, 16, 32, 60, 60, 60, 0, 1};
  for (size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(i);
    if (waits[i] == 0) {
      // The fill: the close of a shown interstitial asks at once.
      ads->ready = true;
      Step();
      CompleteLevel();
      ASSERT_EQ(ads->loadCalls, static_cast<int>(i) + 2);
      continue;
    }
    const int frames = static_cast<int>(waits[i] / kFrame);
    Step(frames - 1);
    EXPECT_EQ(ads->loadCalls, static_cast<int>(i) + 1);
    Step(1);
    EXPECT_EQ(ads->loadCalls, static_cast<int>(i) + 2);
  }
}

TEST_F(AdsControllerTest, AControllerCreatedAfterTheStartLoadsAndBeginsItsOwnCooldown) {
  AdsController& first = Started(2);
  engine::Destroy(first.gameObject());
  Step(20);
  const int loads = ads->loadCalls;
  AdsController& second = MakeController();
  EXPECT_EQ(ads->loadCalls, loads + 1);
  EXPECT_FLOAT_EQ(second.CurrentTime(), 2);
  EXPECT_EQ(ads->initKeys.size(), 1u);
}

TEST_F(AdsControllerTest, PauseAndResumeReachTheNetworkWhetherStartedOrNot) {
  MakeController();
  world->SetApplicationPause(true);
  world->SetApplicationPause(false);
  EXPECT_EQ(ads->pauseStates, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace game
