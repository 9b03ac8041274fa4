// Tests of the remote ad settings: the record handed over from a fetched, a cached and a
// default configuration (a missing key included), a failed start of the services or sign-in
// and the offline path still subscribing and fetching, every later completion handing the
// settings over again, and a destroyed controller no longer listening.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "game/ads/RemoteConfigController.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Settings = RemoteConfigController::Settings;
using engine::ConfigOrigin;
using engine::ConfigRequestStatus;

// A sink that keeps the text of each entry it is given and drops the rest, so a test can ask
// afterwards which messages were written.
class CapturedLog : public engine::ILogSink {
 public:
  void Write(const engine::LogEntry& entry) override { texts.push_back(entry.text); }
  // Matches a part of a text, so an expected message is found even if the entry carries more
  // around it. An empty log gives false.
  [[nodiscard]] bool Contains(const std::string& part) const {
    for (const std::string& text : texts)
      if (text.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> texts;
};

class RemoteConfigControllerTest : public engine::testing::TestWorld {
 protected:
  // The raw pointers are taken before std::move hands the fakes to Services, because the
  // unique_ptr is empty afterwards. Services owns the fakes from then on, so a pointer is usable
  // just as long as its fake stays installed. A test that installs another fake must not use
  // gameServices any more.
  RemoteConfigControllerTest() {
    auto services = std::make_unique<engine::FakeGameServices>();
    gameServices = services.get();
    engine::Services::SetGameServices(std::move(services));
    auto config = std::make_unique<engine::FakeRemoteConfig>();
    remoteConfig = config.get();
    engine::Services::SetRemoteConfig(std::move(config));
    engine::Log::AddSink(log);
  }
  // The sink was added to a log that outlives the fixture, so it has to be taken out again or
  // later tests would keep writing into it.
  ~RemoteConfigControllerTest() override { engine::Log::RemoveSink(log); }

  // A controller with the designer defaults (ads on, 40 s, a 9-character key) that records
  // every hand-over.
  RemoteConfigController& MakeController() {
    engine::GameObject& object = engine::GameObject::Create("RemoteConfig");
    // The object stays inactive while the defaults and the listener are put in place. Activation
    // starts the controller's work, and a hand-over before the listener is added would be missed
    // by the count in received.
    object.SetActive(false);
    auto& controller = object.AddComponent<RemoteConfigController>();
    controller.SetAdsShowDefault(true);
    // No cooldown is set here, so the 40 expected in the default case comes from the controller
    // itself.
    controller.SetIronSourceAndroidIdDefault("dflt00009");
    controller.OnLoadRemoteSettingsEvent.Add([this](const Settings& s) { received.push_back(s); });
    object.SetActive(true);
    return controller;
  }

  engine::FakeGameServices* gameServices = nullptr;
  engine::FakeRemoteConfig* remoteConfig = nullptr;
  std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
  std::vector<Settings> received;
};

TEST_F(RemoteConfigControllerTest, HandsOverTheSettingsOfEachOrigin) {
  const nlohmann::json full = {{"CooldownAdsShow", 12.5}, {"AdsShow", true}, {"IronSourceAndroidId", "abcdefghi"}};
  // One configuration answer and what the controller must make of it. The log line is compared as
  // well, because the fetched and the cached case give equal settings and differ just in that
  // line.
  struct Case {
    const char* name;
    ConfigOrigin origin;
    nlohmann::json config;
    Settings expected;
    const char* logLine;
  };
  // The origin decides where the values come from, not the content: the default case carries the
  // full JSON with 12.5 and still expects 40 and the designer key. With a fetched configuration a
  // missing entry becomes a zero value, so the empty object gives AdsShow false although the
  // designer default is true.
  const std::vector<Case> cases = {
      {"fetched",
       ConfigOrigin::Remote,
       full,
       {12.5f, true, "abcdefghi"},
       "<Remote Config> New settings loaded this session; update values accordingly."},
      {"cached",
       ConfigOrigin::Cached,
       full,
       {12.5f, true, "abcdefghi"},
       "<Remote Config> No settings loaded this session; using cached values from a previous session."},
      // The controller's own defaults apply only when no configuration is known at all.
      {"fetched without the key",
       ConfigOrigin::Remote,
       {{"AdsShow", true}, {"CooldownAdsShow", 5}},
       {5, true, ""},
       "<Remote Config> New settings loaded this session; update values accordingly."},
      {"fetched empty",
       ConfigOrigin::Remote,
       nlohmann::json::object(),
       {0, false, ""},
       "<Remote Config> New settings loaded this session; update values accordingly."},
      {"default",
       ConfigOrigin::Default,
       full,
       {40, true, "dflt00009"},
       "<Remote Config> No settings loaded this session; using default values."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through the whole loop, so hand-overs and log texts of the previous case
    // must go, or the size check and the log check would see old entries.
    received.clear();
    log->texts.clear();
    // Queued before the controller exists, because its first fetch takes the answer from this
    // list.
    remoteConfig->scripted.push_back({c.config, {c.origin, ConfigRequestStatus::Success, {}}, 1});
    RemoteConfigController& controller = MakeController();
    Step(5);
    // An ASSERT, since the lines below index received[0] and would read past the end of an empty
    // vector.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FLOAT_EQ(received[0].CooldownAdsShow, c.expected.CooldownAdsShow);
    EXPECT_EQ(received[0].AdsShow, c.expected.AdsShow);
    EXPECT_EQ(received[0].IronSourceAndroidId, c.expected.IronSourceAndroidId);
    EXPECT_EQ(controller.Value().IronSourceAndroidId, c.expected.IronSourceAndroidId);
    EXPECT_TRUE(log->Contains(c.logLine));
    // The old controller must be gone before the next case. Still subscribed, it would hand over
    // on that case's completion too, and received would hold two entries instead of one. The step
    // lets the destruction take effect.
    engine::Destroy(controller.gameObject());
    Step();
  }
}

TEST_F(RemoteConfigControllerTest, AFailedStartOrOfflineStillFetchesAndHandsOver) {
  struct Case {
    const char* name;
    std::set<int> initializeFailures;
    std::set<int> signInFailures;
    bool online;
    int expectedSignIns;
  };
  // The last number shows how far the start got. A failed initialisation means sign-in is not
  // tried (0), a failed sign-in still counts as a call (1), and offline skips both calls.
  const std::vector<Case> cases = {
      {"initialisation fails", {1}, {}, true, 0},
      {"sign-in fails", {}, {1}, true, 1},
      {"offline", {}, {}, false, 0},
      {"everything works", {}, {}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto services = std::make_unique<engine::FakeGameServices>();
    services->initializeFailures = c.initializeFailures;
    services->signInFailures = c.signInFailures;
    services->internetReachable = c.online;
    // The reference is taken before the move. The fake stays at the same address when its
    // ownership passes on, so its counters can be read later.
    engine::FakeGameServices& fake = *services;
    engine::Services::SetGameServices(std::move(services));
    // The fake remembers fetches across cases. Emptied here, its size tells how often this case's
    // controller has fetched.
    remoteConfig->fetches.clear();
    // The answer reports a failed request with cached origin, so the single hand-over expected
    // below also shows that a failed fetch does not keep the settings back.
    remoteConfig->scripted.push_back(
        {nlohmann::json::object(), {ConfigOrigin::Cached, ConfigRequestStatus::Failed, {}}, 1});
    received.clear();
    RemoteConfigController& controller = MakeController();
    Step(6);
    EXPECT_EQ(fake.initializeCalls, c.online ? 1 : 0);
    EXPECT_EQ(fake.signInCalls, c.expectedSignIns);
    ASSERT_EQ(remoteConfig->fetches.size(), 1u);
    // Both arguments of the fetch must be empty JSON objects, which nlohmann treats as different
    // from null.
    EXPECT_EQ(remoteConfig->fetches[0].first, nlohmann::json::object());
    EXPECT_EQ(remoteConfig->fetches[0].second, nlohmann::json::object());
    EXPECT_EQ(received.size(), 1u);
    engine::Destroy(controller.gameObject());
    Step();
  }
}

TEST_F(RemoteConfigControllerTest, EveryLaterCompletionHandsOverFreshValuesUntilDestroyed) {
  // Already signed in before the controller starts, so the sign-in call must be skipped, as the
  // count of 0 below confirms.
  gameServices->signedIn = true;
  // The inner braces form a list of one pair that starts with a string, which nlohmann turns into
  // an object with the key AdsShow.
  remoteConfig->scripted.push_back({{{"AdsShow", false}}, {ConfigOrigin::Remote, ConfigRequestStatus::Success, {}}, 1});
  RemoteConfigController& controller = MakeController();
  Step(4);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_FALSE(received[0].AdsShow);
  EXPECT_EQ(gameServices->signInCalls, 0);

  // Someone else's fetch (the framework's refetch) is seen too, also with unchanged values.
  for (int round = 0; round < 2; ++round) {
    remoteConfig->scripted.push_back(
        {{{"AdsShow", true}, {"CooldownAdsShow", 30}}, {ConfigOrigin::Remote, ConfigRequestStatus::Success, {}}, 1});
    // Fetches on the shared configuration directly, past the controller, so the controller can
    // learn of it just through its subscription to the completion event.
    remoteConfig->FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object()).Forget();
    Step(2);
  }
  // One hand-over from the controller's own fetch plus one for each of the two rounds. The second
  // round repeats the values of the first, so a controller that compared old and new settings and
  // kept quiet would stop at 2.
  ASSERT_EQ(received.size(), 3u);
  EXPECT_TRUE(received[2].AdsShow);
  EXPECT_FLOAT_EQ(received[2].CooldownAdsShow, 30);

  engine::Destroy(controller.gameObject());
  Step();
  // A count of zero shows that the subscription went with the object. A listener left behind would
  // be called on a destroyed controller at the next completion.
  EXPECT_EQ(remoteConfig->FetchCompleted.Count(), 0u);
}

}  // namespace
}  // namespace game
