// Tests of the start-up loader: the state walk, its waits, the lists, the save self-test,
// the packet step, the hand-over and the clean-up of the splash.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/VornGameSettings.h"
#include "core/startup/VornGameCore.h"
#include "core/startup/VornLoader.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "tests/core/startup/StartupBoot.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Steps start-up frame by frame and follows the loader through the debug log, State() and the
// effects of registered actions. A typical test fills VornLoader's static lists or its delegate,
// boots, then steps until the splash scene has gone, which marks the end of the walk. Actions have
// to be in a list before its walk begins, because those appended during the walk are not run in
// it. The core state is the gate: a loader starts only in LoadedWaitSystems, and a finished walk
// leaves LoadedAllSystems.
const std::string kSplash(VornGameSettingsSo::SplashScreenSceneName);

class VornLoaderTest : public testing::FrameworkTestWorld {
 protected:
  // LoggedLoaderStates reads lines of Debug level, so that level has to be let through before any
  // boot. The setting is static, which is why the destructor puts Info back for the tests that
  // follow.
  VornLoaderTest() { engine::Log::SetMinLevel(engine::LogLevel::Debug); }
  ~VornLoaderTest() override { engine::Log::SetMinLevel(engine::LogLevel::Info); }

  // Looked up afresh on each call, because the loader arrives with the splash and goes with it.
  // The result is null before and after that time.
  VornLoader* Loader() const { return world->FindObjectOfType<VornLoader>(); }
  bool SplashOpen() const { return engine::SceneManager::GetSceneByName(kSplash).IsLoaded(); }
  // The splash arrives a frame after boot; then steps until start-up has removed it.
  void StepUntilSplashGone() {
    // A splash that is not open yet and one already removed look the same to SplashOpen(). Without
    // this bounded wait for it to open, the wait below could end at once, before start-up had
    // begun.
    for (int i = 0; i < 5 && !SplashOpen(); ++i) Step();
    StepUntil([&] { return !SplashOpen(); });
  }
};

TEST_F(VornLoaderTest, WalksEveryStateInOrderAndRemovesTheSplash) {
  engine::ScopedLogCapture capture;
  testing::BootFramework();
  Step(2);
  ASSERT_NE(Loader(), nullptr);
  StepUntilSplashGone();
  const std::vector<std::string> expected = {
      "LoadingSaveLoad",         "LoadingAnalytics", "LoadingDebugUi", "LoadingAdditionalSystems",
      "LoadingExternalPackages", "LoadedCore",       "LoadedGame"};
  EXPECT_EQ(testing::LoggedLoaderStates(*capture), expected);
  EXPECT_FALSE(SplashOpen());
  EXPECT_EQ(VornGameCore::State(), CoreState::LoadedAllSystems);
  // The splash scene's builder makes the camera, so finding none shows that the scene's objects
  // went with it.
  EXPECT_EQ(world->FindObjectOfType<engine::Camera>(), nullptr);
  // Without a packet loader the status listeners hear one text.
  EXPECT_EQ(testing::SplashStandIn::texts, std::vector<std::string>{"Загрузка..."});
}

TEST_F(VornLoaderTest, NothingHappensWhileTheSettingsAssetIsMissing) {
  const auto emptyAssets = dataDir / "no-assets";
  std::filesystem::create_directories(emptyAssets / "resources");
  // The world is rebuilt on a folder whose resources directory is empty, so the boot runs as usual
  // but finds no settings asset. The loader is still created, then stays in Unknown.
  MakeWorld(emptyAssets.string());
  engine::ScopedLogCapture capture;
  testing::BootFramework();
  Step(30);
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Error,
                                "<color=red>[VornGameSettings] VornSettings Not Loaded == null</color>"));
  ASSERT_NE(Loader(), nullptr);
  EXPECT_EQ(Loader()->State(), VornLoaderState::Unknown);
  EXPECT_TRUE(testing::LoggedLoaderStates(*capture).empty());
}

TEST_F(VornLoaderTest, ALoaderOnlyStartsWhileTheCoreWaitsForSystems) {
  // Starting: the framework has not loaded its first scene yet. LoadedAllSystems: a loader
  // that arrives later (the between-levels copy of the splash) never starts.
  for (const CoreState state : {CoreState::Starting, CoreState::LoadedAllSystems}) {
    // Each pass needs a new world, or the second would start with the loader and camera of the
    // first.
    MakeWorld();
    engine::ScopedLogCapture capture;
    if (state == CoreState::Starting) {
      VornGameCore::SubsystemRegistration();
      engine::SceneRegistry::Register("Bare", "Scenes/", [](engine::Scene) {});
      engine::SceneManager::LoadScene("Bare");
      auto& cam = engine::GameObject::Create("Cam").AddComponent<engine::Camera>();
      engine::GameObject::Create("Loader").AddComponent<VornLoader>().coreCamera = &cam;
    } else {
      testing::BootFramework();
      // The core is moved on before any frame is stepped. The splash arrives a frame later, so its
      // loader finds the wait state already over.
      VornGameCore::SetLoadedAllSystems();
    }
    Step(30);
    VornLoader* loader = Loader();
    ASSERT_NE(loader, nullptr) << ToString(state);
    EXPECT_EQ(loader->State(), VornLoaderState::Unknown) << ToString(state);
    EXPECT_TRUE(testing::LoggedLoaderStates(*capture).empty()) << ToString(state);
    // A loader that starts paints the splash colour on its camera, so the camera's colour tells
    // whether any start-up work was done, even work that logs no state.
    const engine::Color painted = world->FindObjectOfType<engine::Camera>()->backgroundColor();
    // BootFramework registers these types, but the Starting pass never calls it, so they are
    // registered here for the Load below.
    RegisterSettingsTypes();
    const engine::Color splash = engine::Resources::Load<VornGameSettingsSo>("VornGameSettings")->splashScreenColor;
    EXPECT_FALSE(painted.r == splash.r && painted.g == splash.g && painted.b == splash.b) << ToString(state);
  }
}

TEST_F(VornLoaderTest, TheLaunchCounterCountsEachRun) {
  testing::BootFramework();
  StepUntilSplashGone();
  EXPECT_EQ(engine::Prefs::GetInt("Vorn_load_i", 0), 1);
  // The new world stands for a second run of the application. The counter reaches 2 only because
  // the preferences outlive the old world.
  MakeWorld();
  testing::BootFramework();
  StepUntilSplashGone();
  EXPECT_EQ(engine::Prefs::GetInt("Vorn_load_i", 0), 2);
}

TEST_F(VornLoaderTest, AThrowingFirstPriorityActionIsLoggedAndTheRestRunInTheSameFrame) {
  std::vector<int> frames;
  VornLoader::SystemsInitializeFuncListFirstPriority->push_back([&] { frames.push_back(engine::Time::FrameCount()); });
  // The throwing action sits between two recording ones, so the second recorded frame proves that
  // the walk went on after the exception. The in-game list below puts its throwing action first
  // for the same reason.
  VornLoader::SystemsInitializeFuncListFirstPriority->push_back([] { throw std::runtime_error("action failed"); });
  VornLoader::SystemsInitializeFuncListFirstPriority->push_back([&] { frames.push_back(engine::Time::FrameCount()); });
  VornLoader::SystemsInitializeFuncList->push_back([&] { frames.push_back(engine::Time::FrameCount()); });
  VornLoader::SystemsInitializeFuncListLastPriority->push_back([&] { frames.push_back(engine::Time::FrameCount()); });
  VornLoader::SystemsInitializeFuncListInGameSystems.push_back([] { throw std::logic_error("in-game failed"); });
  VornLoader::SystemsInitializeFuncListInGameSystems.push_back([&] { frames.push_back(engine::Time::FrameCount()); });
  engine::ScopedLogCapture capture;
  testing::BootFramework();
  StepUntilSplashGone();
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Exception, "action failed"));
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Exception, "in-game failed"));
  // Seven actions are registered and two throw, which leaves five entries. If the first-priority
  // list runs in frame N, the entries are N, N, N+1, N+2 and N+3: one list is finished within a
  // frame and the next one follows a frame later.
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0], frames[1]);
  EXPECT_EQ(frames[2], frames[1] + 1);
  EXPECT_EQ(frames[3], frames[2] + 1);
  EXPECT_EQ(frames[4], frames[3] + 1);
  EXPECT_FALSE(SplashOpen());
}

TEST_F(VornLoaderTest, AfterAnalyticsActionsRunWithTheSaveTest) {
  int saved = -1;
  // The starting value -1 differs from the 0 that GetInt gives for a missing key. Reading 1
  // therefore shows both that the action ran and that this launch had already been counted by
  // then.
  VornLoader::AfterAnalyticsInitializeFuncList.push_back([&] { saved = engine::Prefs::GetInt("Vorn_load_i", 0); });
  testing::BootFramework();
  StepUntilSplashGone();
  EXPECT_EQ(saved, 1);
}

TEST_F(VornLoaderTest, AnActionThatRegistersMoreDuringTheWalkRunsOnceAndTheNewOnesWait) {
  // Enough appends to move a list's storage while it is being walked.
  constexpr int kAppended = 64;
  // The list is reached through a function and not a stored reference, because three of the lists
  // live inside optionals that are emptied when the loader is destroyed. The function may be
  // called only while they hold a list.
  struct ListCase {
    const char* name;
    VornLoader::ActionList& (*list)();
  };
  static const ListCase lists[] = {
      {"after-analytics", []() -> VornLoader::ActionList& { return VornLoader::AfterAnalyticsInitializeFuncList; }},
      {"first-priority",
       []() -> VornLoader::ActionList& { return *VornLoader::SystemsInitializeFuncListFirstPriority; }},
      {"normal", []() -> VornLoader::ActionList& { return *VornLoader::SystemsInitializeFuncList; }},
      {"last-priority", []() -> VornLoader::ActionList& { return *VornLoader::SystemsInitializeFuncListLastPriority; }},
      {"in-game", []() -> VornLoader::ActionList& { return VornLoader::SystemsInitializeFuncListInGameSystems; }},
  };
  std::map<std::string, int> originalRuns;
  std::map<std::string, int> nextRuns;
  std::map<std::string, int> appendedRuns;
  for (const ListCase& c : lists) {
    // The case is captured by value, so each action keeps its own name and list accessor, while
    // the count maps are captured by reference and outlive the walk.
    c.list().push_back([&, c] {
      ++originalRuns[c.name];
      for (int i = 0; i < kAppended; ++i) c.list().push_back([&, c] { ++appendedRuns[c.name]; });
    });
    // Walked after the list has grown under the walk.
    c.list().push_back([&, c] { ++nextRuns[c.name]; });
  }
  testing::BootFramework();
  StepUntilSplashGone();
  EXPECT_FALSE(SplashOpen());
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(originalRuns[c.name], 1);
    EXPECT_EQ(nextRuns[c.name], 1);
    EXPECT_EQ(appendedRuns[c.name], 0);
  }
  // Two original entries and 64 appended ones make 66, so the new actions are kept although they
  // have not run. This list can still be measured here because it is not one of those emptied with
  // the loader.
  EXPECT_EQ(VornLoader::AfterAnalyticsInitializeFuncList.size(), 2u + kAppended);
}

TEST_F(VornLoaderTest, TheStartGameDelegateHoldsTheSplashUntilItCallsBack) {
  VornLoader::Action continuation;
  // The delegate only stores the continuation, so the loader has no way past LoadedCore until the
  // test calls it.
  VornLoader::GameStartActionAfterLoadCores = [&](VornLoader::Action next) { continuation = std::move(next); };
  testing::BootFramework();
  ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(continuation); }));
  // These frames show that the loader does not give up waiting and go on by itself. The splash and
  // its camera must remain for the whole wait.
  Step(30);
  EXPECT_TRUE(SplashOpen());
  EXPECT_EQ(Loader()->State(), VornLoaderState::LoadedCore);
  EXPECT_NE(world->FindObjectOfType<engine::Camera>(), nullptr);
  continuation();
  StepUntilSplashGone();
  EXPECT_FALSE(SplashOpen());
}

TEST_F(VornLoaderTest, TheSplashStaysAtLeastATenthOfASecondOfRealTime) {
  // Real time runs from just before the frame in which the loader wakes to just before the frame
  // that unloads the splash. Start-up runs without pauses, so that it takes well under 100 ms and
  // the minimum has the waiting to do; from LoadedGame on, each frame follows a real pause of its
  // frame time, so the game-time wait cannot run ahead of real time.
  using Clock = std::chrono::steady_clock;
  testing::BootFramework();
  std::optional<Clock::time_point> beforeWake, atLoadedGame, beforeUnload;
  // The limit turns a start-up that never finishes into a failed assertion below instead of an
  // endless loop.
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (!beforeUnload && Clock::now() < deadline) {
    if (atLoadedGame) std::this_thread::sleep_for(std::chrono::microseconds(16'667));
    const auto beforeStep = Clock::now();
    Step();
    VornLoader* loader = Loader();
    if (!beforeWake && loader != nullptr) beforeWake = beforeStep;
    if (!atLoadedGame && loader != nullptr && loader->State() == VornLoaderState::LoadedGame)
      atLoadedGame = Clock::now();
    // Both ends of the measured span are taken before the Step that shows the change. The time
    // spent inside the unloading frame is thus left out and cannot help to reach the 100 ms.
    if (beforeWake && !SplashOpen()) beforeUnload = beforeStep;
  }
  ASSERT_TRUE(beforeWake && atLoadedGame && beforeUnload) << "start-up did not finish";
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  EXPECT_GE(ms(*beforeUnload - *beforeWake), 100.0)
      << "start-up itself took " << ms(*atLoadedGame - *beforeWake) << " ms";
}

TEST_F(VornLoaderTest, ADestroyedLoaderTakesFourListsAndKeepsTheOthers) {
  VornLoader::AfterAnalyticsInitializeFuncList.push_back([] {});
  VornLoader::SystemsInitializeFuncListInGameSystems.push_back([] {});
  VornLoader::GameStartActionAfterLoadCores = [](VornLoader::Action next) { next(); };
  testing::BootFramework();
  Step();
  ASSERT_NE(Loader(), nullptr);
  // The loader is destroyed by hand in the middle of start-up, and the lists are looked at only
  // after a further frame.
  engine::Destroy(Loader()->gameObject());
  Step();
  // The four optionals end up empty, which lets a late registrant see through has_value() that
  // nobody will walk its action. The plain lists and the delegate keep what was put in them.
  EXPECT_FALSE(VornLoader::SystemsInitializeFuncListFirstPriority.has_value());
  EXPECT_FALSE(VornLoader::SystemsInitializeFuncList.has_value());
  EXPECT_FALSE(VornLoader::UpdateStateLoaderFuncList.has_value());
  EXPECT_FALSE(VornLoader::SystemsInitializeFuncListLastPriority.has_value());
  EXPECT_EQ(VornLoader::AfterAnalyticsInitializeFuncList.size(), 1u);
  EXPECT_EQ(VornLoader::SystemsInitializeFuncListInGameSystems.size(), 1u);
  EXPECT_TRUE(VornLoader::GameStartActionAfterLoadCores);
}

TEST_F(VornLoaderTest, PacketTextsReachTheSplashAndThePacketEndMovesOn) {
  auto packets = std::make_shared<VornPacketLoader>();
  packets->enabledFeedback = false;
  testing::BootFramework({.packetLoader = packets});
  StepUntilSplashGone();
  EXPECT_EQ(testing::SplashStandIn::texts,
            (std::vector<std::string>{"Проверка обновлений...", "Актуальная версия клиента!"}));
  EXPECT_FALSE(SplashOpen());
  // The packet loader outlives the start-up loader here because the test holds it too. A listener
  // left on it would still point at the destroyed loader, so the count has to be back at zero.
  EXPECT_EQ(packets->allPacketLoaded.RuntimeCount(), 0u);
}

TEST_F(VornLoaderTest, WithoutTheSplashViewTheLoaderWaitsInTheDebugStep) {
  testing::BootFramework({.withView = false});
  StepUntil([&] { return Loader() != nullptr && Loader()->State() >= VornLoaderState::LoadingDebugUi; });
  Step(30);
  ASSERT_NE(Loader(), nullptr);
  EXPECT_EQ(Loader()->State(), VornLoaderState::LoadingDebugUi);
  // Setting the flag by hand does the view's part, and the loader must then leave the step within
  // six frames.
  VornGameSettings::Instance()->SetSplashScreenLoaded(true);
  Step(6);
  EXPECT_GT(static_cast<int>(Loader()->State()), static_cast<int>(VornLoaderState::LoadingDebugUi));
}

}  // namespace
}  // namespace vorn
