// Tests of the remote settings: the wait for sign-in, the guarded first fetch, completions of
// every origin with their 40 s refetch chain, failures and their 15 s retries, and the
// readings (A/B group, links, newer app version) over the fake remote configuration.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/foundation/VornRootForSingletons.h"
#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsCloud.h"
#include "core/startup/VornLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/core/support/VornTestWorld.h"
#include "tests/support/CaseNames.h"

namespace vorn {
namespace {

using engine::ConfigOrigin;
using engine::ConfigRequestStatus;
using engine::LogLevel;
using engine::RuntimePlatform;
using UrlType = VornGameSettingsSo::UrlType;

class VornGameSettingsCloudTest : public testing::VornTestWorld {
 protected:
  VornGameSettingsCloudTest() {
    // The services stay busy with another client, so only the cases set the sign-in flag.
    gameServices->state = engine::ServicesInitializationState::Initializing;
    // The settings singleton with the shipped asset, as start-up has it by then.
    VornGameSettings::InstantiateSingleton(true);
    Step();
  }

  VornGameSettingsCloud& CreateCloud() {
    VornGameSettingsCloud::InstantiateSingleton(true);
    return *VornGameSettingsCloud::Instance();
  }

  // Signs in at once, then creates the client and steps until its first request went out.
  VornGameSettingsCloud& CreateSignedInCloud() {
    VornGameSettings::SetServicesInitializedAndAuthorized(true);
    VornGameSettingsCloud& cloud = CreateCloud();
    Step(VornGameSettingsCloud::kFirstFetchFrames);
    return cloud;
  }

  VornGameSettingsSo& Asset() { return *VornGameSettings::Instance()->vornGameSettingsSo; }

  static engine::FakeRemoteConfig::Scripted Completion(ConfigOrigin origin, nlohmann::json config = {}) {
    engine::FakeRemoteConfig::Scripted s;
    s.config = config.is_null() ? nlohmann::json::object() : std::move(config);
    s.response = {origin, ConfigRequestStatus::Success, {}};
    return s;
  }
};

TEST_F(VornGameSettingsCloudTest, NoFetchBeforeTheServicesAreSignedIn) {
  CreateCloud();
  StepSeconds(30);
  EXPECT_TRUE(remoteConfig->fetches.empty());
  VornGameSettings::SetServicesInitializedAndAuthorized(true);
  StepSeconds(1);                              // the flag is polled every second
  EXPECT_TRUE(remoteConfig->fetches.empty());  // then 5 frames pass before the request
  Step(VornGameSettingsCloud::kFirstFetchFrames);
  ASSERT_EQ(remoteConfig->fetches.size(), 1u);
  EXPECT_EQ(remoteConfig->fetches[0].first, nlohmann::json::object());
  EXPECT_EQ(remoteConfig->fetches[0].second, nlohmann::json::object());
}

TEST_F(VornGameSettingsCloudTest, CompletionRaisesConfigUpdatedAndRefetchesFortySecondsLater) {
  remoteConfig->scripted.push_back(Completion(ConfigOrigin::Remote, {{"vorn.ABGroup", "B"}}));
  std::vector<ConfigOrigin> origins;
  VornGameSettingsCloud::ConfigUpdated.Add([&](ConfigOrigin o) { origins.push_back(o); });

  VornGameSettingsCloud& cloud = CreateSignedInCloud();
  EXPECT_TRUE(cloud.FetchConfigsStarted());
  Step();  // the fake completes after one frame
  EXPECT_FALSE(cloud.FetchConfigsStarted());
  ASSERT_EQ(origins, std::vector<ConfigOrigin>{ConfigOrigin::Remote});
  EXPECT_EQ(cloud.AbGroup(), "B");

  StepSeconds(39.9);
  EXPECT_EQ(remoteConfig->fetches.size(), 1u);
  StepSeconds(0.2);
  EXPECT_EQ(remoteConfig->fetches.size(), 2u);
  // Nothing scripted: the refetch completes with the default origin, which is handled the
  // same way and schedules the next one.
  Step();
  EXPECT_EQ(origins.back(), ConfigOrigin::Default);
  StepSeconds(40.1);
  EXPECT_EQ(remoteConfig->fetches.size(), 3u);
  EXPECT_EQ(remoteConfig->fetches[2].first, nlohmann::json::object());
}

TEST_F(VornGameSettingsCloudTest, EveryCompletionStartsItsOwnChain) {
  remoteConfig->scripted.push_back(Completion(ConfigOrigin::Remote));
  CreateSignedInCloud();
  Step();  // framework completion at t0
  StepSeconds(10);
  // The game's own client fetches from the same service 10 s later.
  engine::Services::RemoteConfig().FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object()).Forget();
  Step();
  ASSERT_EQ(remoteConfig->fetches.size(), 2u);
  StepSeconds(30);  // t0 + 40: the framework chain
  EXPECT_EQ(remoteConfig->fetches.size(), 3u);
  StepSeconds(10);  // t0 + 50: the chain of the game's completion
  EXPECT_EQ(remoteConfig->fetches.size(), 4u);
}

TEST_F(VornGameSettingsCloudTest, ThrowingListenerIsLoggedOthersRunAndTheChainGoesOn) {
  int laterCalls = 0;
  VornGameSettingsCloud::ConfigUpdated.Add([](ConfigOrigin) { throw std::runtime_error("listener broke"); });
  VornGameSettingsCloud::ConfigUpdated.Add([&](ConfigOrigin) { ++laterCalls; });
  engine::ScopedLogCapture log;
  CreateSignedInCloud();
  Step();
  EXPECT_EQ(log->Count(LogLevel::Exception), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Exception, "listener broke"));
  EXPECT_EQ(laterCalls, 1);
  StepSeconds(40.1);
  EXPECT_EQ(remoteConfig->fetches.size(), 2u);
}

TEST_F(VornGameSettingsCloudTest, GuardLetsOnlyOneRequestWaitForItsCompletion) {
  remoteConfig->scripted.push_back(Completion(ConfigOrigin::Remote));
  remoteConfig->scripted.back().frames = 10;
  VornGameSettingsCloud& cloud = CreateSignedInCloud();
  cloud.FetchConfigs();
  cloud.FetchConfigs();
  EXPECT_EQ(remoteConfig->fetches.size(), 1u);
  Step(10);
  EXPECT_FALSE(cloud.FetchConfigsStarted());
  cloud.FetchConfigs();  // the guard opened with the completion
  EXPECT_EQ(remoteConfig->fetches.size(), 2u);
}

// A remote configuration whose first `failures` requests throw.
class ThrowingRemoteConfig : public engine::FakeRemoteConfig {
 public:
  engine::Task<void> FetchConfigsAsync(nlohmann::json user, nlohmann::json app) override {
    if (++calls <= failures) throw std::runtime_error("remote configuration unreachable");
    return engine::FakeRemoteConfig::FetchConfigsAsync(std::move(user), std::move(app));
  }
  int failures = 0;
  int calls = 0;
};

TEST_F(VornGameSettingsCloudTest, ThrowingFirstFetchClearsTheGuardAndIsRetriedAfterFifteenSeconds) {
  auto throwing = std::make_unique<ThrowingRemoteConfig>();
  ThrowingRemoteConfig& config = *throwing;
  config.failures = 1;
  engine::Services::SetRemoteConfig(std::move(throwing));
  engine::ScopedLogCapture log;

  VornGameSettingsCloud& cloud = CreateSignedInCloud();
  EXPECT_EQ(config.calls, 1);
  EXPECT_FALSE(cloud.FetchConfigsStarted());
  EXPECT_EQ(log->Count(LogLevel::Exception), 1);
  EXPECT_EQ(config.FetchCompleted.Count(), 0u);  // the listener was taken off again

  StepSeconds(14.9);
  EXPECT_EQ(config.calls, 1);
  StepSeconds(0.2);
  Step(VornGameSettingsCloud::kFirstFetchFrames);
  EXPECT_EQ(config.calls, 2);
  EXPECT_EQ(config.FetchCompleted.Count(), 1u);  // one listener, not one per attempt
  Step();
  EXPECT_FALSE(cloud.FetchConfigsStarted());
  StepSeconds(40.1);
  EXPECT_EQ(config.calls, 3);  // the completion started the refetch chain
}

TEST_F(VornGameSettingsCloudTest, ThrowingRefetchIsRetriedAfterFifteenSeconds) {
  auto throwing = std::make_unique<ThrowingRemoteConfig>();
  ThrowingRemoteConfig& config = *throwing;
  engine::Services::SetRemoteConfig(std::move(throwing));
  CreateSignedInCloud();
  Step();                              // first completion
  config.failures = config.calls + 2;  // the refetch at 40 s and its first retry fail
  engine::ScopedLogCapture log;
  StepSeconds(40.1);
  EXPECT_EQ(config.calls, 2);
  EXPECT_EQ(log->Count(LogLevel::Exception), 1);
  StepSeconds(15.1);
  EXPECT_EQ(config.calls, 3);
  EXPECT_EQ(log->Count(LogLevel::Exception), 2);
  StepSeconds(15.1);
  EXPECT_EQ(config.calls, 4);
  Step();
  StepSeconds(40.1);  // that one completed, so the chain is back at 40 s
  EXPECT_EQ(config.calls, 5);
}

TEST_F(VornGameSettingsCloudTest, EmptyConfigurationGivesTheLocalDefaults) {
  VornGameSettingsCloud& cloud = CreateCloud();
  app->platform = RuntimePlatform::Android;
  EXPECT_EQ(cloud.AbGroup(), "U");
  EXPECT_EQ(cloud.GetUrl(UrlType::Site), Asset().urlSite);
  EXPECT_EQ(cloud.GetUrl(UrlType::Discord), Asset().urlDiscord);
  EXPECT_FALSE(cloud.HasNewAppVersion());
  EXPECT_EQ(cloud.GetInt("missing", 7), 7);
  EXPECT_FALSE(cloud.HasKey("vorn.ABGroup"));
}

TEST_F(VornGameSettingsCloudTest, RemoteValuesOverrideLinksAndTypedReadsKeepDefaultsForOtherTypes) {
  remoteConfig->config = {
      {"vorn.url.discord", "https://discord.example.org"}, {"vorn.url.site", 5}, {"n", 3}, {"obj", {{"a", 1}}}};
  VornGameSettingsCloud& cloud = CreateCloud();
  EXPECT_EQ(cloud.GetUrl(UrlType::Discord), "https://discord.example.org");
  EXPECT_EQ(cloud.GetUrl(UrlType::Site), Asset().urlSite);  // a number is no address
  EXPECT_EQ(cloud.GetInt("n", 0), 3);
  EXPECT_EQ(cloud.GetLong("n", 0), 3);
  EXPECT_FLOAT_EQ(cloud.GetFloat("n", 0), 3.0f);
  EXPECT_FALSE(cloud.GetBool("n", false));
  EXPECT_EQ(cloud.GetJson("obj", "{}"), R"({"a":1})");
  EXPECT_EQ(cloud.GetKeys(), (std::vector<std::string>{"n", "obj", "vorn.url.discord", "vorn.url.site"}));
}

struct VersionCase {
  RuntimePlatform platform;
  std::string running;
  std::string prefix;
  bool udp;
  nlohmann::json config;
  bool expected;
};

class VornHasNewAppVersionTest : public VornGameSettingsCloudTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VornHasNewAppVersionTest, ComparesThePublishedVersionForThePlatform) {
  const VersionCase& c = GetParam();
  app->platform = c.platform;
  app->version = c.running;
  Asset().gameprefix = c.prefix;
  Asset().isUDPAndroid = c.udp;
  remoteConfig->config = c.config;
  EXPECT_EQ(CreateCloud().HasNewAppVersion(), c.expected) << c.config.dump();
}

using J = nlohmann::json;
INSTANTIATE_TEST_SUITE_P(
    Table, VornHasNewAppVersionTest,
    ::testing::Values(
        VersionCase{RuntimePlatform::Android, "1.2.9", "", false, J{{"vorn.version.android", "1.3.0"}}, true},
        VersionCase{RuntimePlatform::Android, "1.2.9", "", false, J{{"vorn.version.android", "1.2.9"}}, false},
        VersionCase{RuntimePlatform::Android, "1.2.9", "", false, J{{"vorn.version.android", "1.3"}}, true},
        VersionCase{RuntimePlatform::Android, "1.2.0", "", false, J{{"vorn.version.android", "1.2"}}, false},
        VersionCase{RuntimePlatform::Android, "1.2.9", "", false, J{{"vorn.version.android", "1.2.8"}}, false},
        // The iPhone reads its own key; the Android key does not count there.
        VersionCase{RuntimePlatform::IPhonePlayer, "1.0.0", "", false, J{{"vorn.version.ios", "1.0.1"}}, true},
        VersionCase{RuntimePlatform::IPhonePlayer, "1.0.0", "", false, J{{"vorn.version.android", "2.0"}}, false},
        // With a prefix the key is prefix + "." + key; the bare key is then ignored.
        VersionCase{RuntimePlatform::Android, "1.0.0", "rw", false, J{{"rw.vorn.version.android", "1.1"}}, true},
        VersionCase{RuntimePlatform::Android, "1.0.0", "rw", false, J{{"vorn.version.android", "1.1"}}, false},
        VersionCase{RuntimePlatform::Android, "1.0.0", "", false, J{{".vorn.version.android", "1.1"}}, false},
        // UDP builds never report an update.
        VersionCase{RuntimePlatform::Android, "1.0.0", "", true, J{{"vorn.version.android", "9.0"}}, false},
        // Editors read the Android key; desktop players have no store.
        VersionCase{RuntimePlatform::LinuxEditor, "1.0.0", "", false, J{{"vorn.version.android", "1.0.1"}}, true},
        VersionCase{RuntimePlatform::WindowsEditor, "1.0.0", "", false, J{{"vorn.version.android", "1.0.1"}}, true},
        VersionCase{RuntimePlatform::LinuxPlayer, "1.0.0", "", false, J{{"vorn.version.android", "1.0.1"}}, false}),
    ::railwarden::testing::NameCasesBy([](const auto& c) {
      constexpr std::array platforms{"LinuxPlayer", "LinuxEditor", "WindowsPlayer", "WindowsEditor",
                                     "OSXPlayer",   "OSXEditor",   "Android",       "IPhonePlayer"};
      return fmt::format("{} {}{} udp {} published {}", platforms.at(static_cast<size_t>(c.platform)), c.prefix,
                         c.running, c.udp, c.config.dump());
    }));

TEST_F(VornGameSettingsCloudTest, IsUdpAndroidReadsTheAsset) {
  VornGameSettingsCloud& cloud = CreateCloud();
  EXPECT_FALSE(cloud.IsUdpAndroid());
  Asset().isUDPAndroid = true;
  EXPECT_TRUE(cloud.IsUdpAndroid());
}

TEST_F(VornGameSettingsCloudTest, SubsystemRegistrationAppendsOneCachedActionThatCreatesUnderTheRoot) {
  VornGameSettingsCloud::SubsystemRegistration();
  VornGameSettingsCloud::SubsystemRegistration();
  ASSERT_EQ(VornLoader::SystemsInitializeFuncListFirstPriority->size(), 2u);
  EXPECT_FALSE(VornGameSettingsCloud::HasInstance());
  (*VornLoader::SystemsInitializeFuncListFirstPriority)[0]();
  ASSERT_TRUE(VornGameSettingsCloud::HasInstance());
  VornGameSettingsCloud* cloud = VornGameSettingsCloud::Instance();
  EXPECT_EQ(cloud->gameObject().Name(), "[VOrn] Vorn.Framework.VornGameSettingsCloud");
  EXPECT_EQ(cloud->transform().Parent(), VornRootForSingletons::Instance());
}

TEST_F(VornGameSettingsCloudTest, SubsystemRegistrationAfterTheLoaderIsGoneAppendsNothing) {
  VornLoader::SystemsInitializeFuncListFirstPriority.reset();
  VornGameSettingsCloud::SubsystemRegistration();
  EXPECT_FALSE(VornLoader::SystemsInitializeFuncListFirstPriority.has_value());
}

TEST(VornConfigUpdatedEventTest, AddAndRemoveFromManyThreadsLoseNothing) {
  VornConfigUpdatedEvent event;
  std::vector<std::thread> threads;
  std::vector<std::vector<VornConfigUpdatedEvent::Token>> tokens(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) tokens[t].push_back(event.Add([](ConfigOrigin) {}));
      for (int i = 0; i < 250; ++i) event.Remove(tokens[t][i]);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(event.Count(), 4u * 250u);
  int calls = 0;
  VornConfigUpdatedEvent counting;
  const auto token = counting.Add([&](ConfigOrigin) { ++calls; });
  counting.Add([&](ConfigOrigin) { ++calls; });
  counting.Remove(token);
  counting.Remove(token);  // absent: ignored
  counting.Invoke(ConfigOrigin::Cached);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vorn
