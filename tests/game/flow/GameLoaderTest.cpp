// Tests of the game loader: its saved counters, the level scene swap behind the splash, and
// an empty level list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/VornGameSettingsSo.h"
#include "core/startup/VornGameCore.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/flow/GameLoader.h"
#include "tests/core/startup/StartupBoot.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace game {
namespace {

// A framework boot is driven frame by frame, and the results are read from saved counters, the
// scene manager and the loader's instance. Boot has to install the loader's hook before the
// framework starts and then swaps in the test's level list; the tests step until the splash has
// come and gone before they look. Scenes are followed by name, or by handle where two copies of
// the splash are open together.
const std::string kSplash(vorn::VornGameSettingsSo::SplashScreenSceneName);

class GameLoaderTest : public vorn::testing::FrameworkTestWorld {
 protected:
  GameLoaderTest() {
    // The loader keeps static state that would otherwise carry over from an earlier test; the
    // scenes registered below only create a marker object.
    GameLoader::ResetForTests();
    for (const char* name : {"L1", "L2"})
      engine::SceneRegistry::Register(
          name, "Scenes/", [name](engine::Scene) { engine::GameObject::Create(std::string(name) + "Marker"); });
  }
  // Boots with the game loader's hook and the given level list.
  void Boot(std::vector<std::string> levels) {
    GameLoader::SubsystemRegistration();
    vorn::testing::BootFramework();
    auto settings = engine::Resources::Load<vorn::VornGameSettingsSo>("VornGameSettings");
    // A fatal assertion in a helper returns from the helper alone, so the calling test would carry
    // on.
    ASSERT_NE(settings, nullptr);
    // The list can be replaced after the boot because the loader does not read it until a later
    // frame.
    settings->gameScenes = std::move(levels);
  }
  // The splash arrives a frame after boot; then steps until start-up has removed it.
  void StepUntilSplashGone() {
    // Without this wait the condition below would hold at once, as no splash is open yet. Five
    // steps cap the wait if it never appears.
    for (int i = 0; i < 5 && Copies(kSplash) == 0; ++i) Step();
    StepUntil([] { return Copies(kSplash) == 0; });
  }
  // The same scene can be open more than once, so this counts matches instead of stopping at the
  // first.
  static int Copies(const std::string& name) {
    int n = 0;
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
      n += engine::SceneManager::GetSceneAt(i).Name() == name;
    return n;
  }
};

TEST_F(GameLoaderTest, EachLaunchCountsAnAttemptAndALevelLoad) {
  for (int launch = 1; launch <= 2; ++launch) {
    // A second launch gets a new world and fresh static state, but the saved values remain, so the
    // counters read 2 the second time.
    if (launch > 1) MakeWorld();
    GameLoader::ResetForTests();
    Boot({"L1"});
    StepUntilSplashGone();
    EXPECT_EQ(engine::Prefs::GetInt("CurrentUserGameLevelAttempt", 0), launch);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentUserLevelCount", 0), launch);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentUserGameLevel", 0), 0);
  }
}

TEST_F(GameLoaderTest, TheSavedIndexPicksTheLevelModuloTheList) {
  // With two levels, 3 modulo 2 is 1, which picks the second entry.
  engine::Prefs::SetInt("CurrentUserGameLevel", 3);
  Boot({"L1", "L2"});
  StepUntilSplashGone();
  ASSERT_NE(GameLoader::Instance(), nullptr);
  EXPECT_EQ(GameLoader::Instance()->CurrentLevelName(), "L2");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "L2");
  EXPECT_EQ(Copies("L1"), 0);
  EXPECT_EQ(Copies(kSplash), 0);
  EXPECT_EQ(vorn::VornGameCore::State(), vorn::CoreState::LoadedAllSystems);
  engine::Transform* parent = GameLoader::Instance()->transform().Parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject().Name(), "[VOrn] Singletons");
}

TEST_F(GameLoaderTest, AnOpenLevelSceneIsUnloadedBeforeTheLevelLoads) {
  // The boot scene counts as a level here, so it goes first.
  Boot({"Boot", "L2"});
  // Set after the boot and still honoured, since the index is read only when the level is about to
  // load.
  engine::Prefs::SetInt("CurrentUserGameLevel", 1);
  StepUntilSplashGone();
  EXPECT_EQ(Copies("Boot"), 0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "L2");
}

TEST_F(GameLoaderTest, WithoutLevelScenesOpenTheLevelFollowsTheBetweenScene) {
  std::vector<std::string> order;
  engine::SceneManager::SceneLoaded().Add(
      [&](const engine::Scene& s, const engine::LoadSceneMode&) { order.push_back(s.Name()); });
  // The world's initial empty scene goes with the first single load; it is not part of this.
  engine::SceneManager::SceneUnloaded().Add([&](const engine::Scene& s) {
    // A leading minus marks an unload, so loads and unloads share one ordered list.
    if (s.Name() != "Untitled") order.push_back("-" + s.Name());
  });
  Boot({"L1"});
  StepUntilSplashGone();
  // The second splash is the loader's own copy, opened to cover the swap; both copies go only
  // after L1 has loaded. Boot is not in the level list, so it is not unloaded.
  const std::vector<std::string> expected = {"Boot", kSplash, kSplash, "L1", "-" + kSplash, "-" + kSplash};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(Copies("Boot"), 1);
}

TEST_F(GameLoaderTest, TheBetweenLevelsCopyIsTheOneUnloadedByTheGame) {
  std::vector<int> unloaded;
  engine::SceneManager::SceneUnloaded().Add([&](const engine::Scene& s) {
    // Both copies have the same name, so only the handle can tell which one was unloaded.
    if (s.Name() == kSplash) unloaded.push_back(s.Handle());
  });
  std::vector<int> loaded;
  engine::SceneManager::SceneLoaded().Add([&](const engine::Scene& s, const engine::LoadSceneMode&) {
    if (s.Name() == kSplash) loaded.push_back(s.Handle());
  });
  Boot({"L1"});
  StepUntilSplashGone();
  ASSERT_EQ(loaded.size(), 2u);
  ASSERT_EQ(unloaded.size(), 2u);
  // First the copy the game loaded, then the original splash.
  EXPECT_EQ(unloaded[0], loaded[1]);
  EXPECT_EQ(unloaded[1], loaded[0]);
}

TEST_F(GameLoaderTest, AnEmptyLevelListIsAnErrorOnTheSplashNotACrash) {
  engine::ScopedLogCapture capture;
  Boot({});
  StepUntil([] { return vorn::VornGameCore::State() == vorn::CoreState::LoadedAllSystems; });
  // The extra steps give a late unload time to happen, so the count below shows that the splash
  // stays open with the error on it.
  Step(30);
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Error,
                                "[GameLoader] the settings asset 'VornGameSettings' lists no "
                                "game scenes"));
  // Has to be fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(vorn::testing::SplashStandIn::texts.empty());
  EXPECT_NE(vorn::testing::SplashStandIn::texts.back().find("lists no game scenes"), std::string::npos);
  EXPECT_EQ(Copies(kSplash), 1);
}

TEST_F(GameLoaderTest, RestartAndNextLevelKeepTheCounters) {
  Boot({"L1"});
  StepUntilSplashGone();
  GameLoader* loader = GameLoader::Instance();
  ASSERT_NE(loader, nullptr);
  // The boot leaves both counters at 1. A restart raises both to 2; the next level sets the
  // attempts back to 1 and raises the level count to 3.
  loader->RestartCurrentLevel();
  EXPECT_EQ(engine::Prefs::GetInt("CurrentUserGameLevelAttempt", 0), 2);
  EXPECT_EQ(engine::Prefs::GetInt("CurrentUserLevelCount", 0), 2);
  loader->LoadNexLevel();
  EXPECT_EQ(engine::Prefs::GetInt("CurrentUserGameLevelAttempt", 0), 1);
  EXPECT_EQ(engine::Prefs::GetInt("CurrentUserLevelCount", 0), 3);
  EXPECT_TRUE(loader->IsNewLevel());
  // Moves the saved index from 0 to 1, and with a single level 1 modulo 1 is 0, so L1 is the level
  // again.
  loader->ChangeCurrentUserGameLevel();
  EXPECT_EQ(engine::Prefs::GetInt("CurrentUserGameLevel", 0), 1);
  StepUntilSplashGone();
  // Two loads were asked for with no step between them, yet only one copy of the level may remain.
  EXPECT_EQ(Copies("L1"), 1);
  EXPECT_EQ(Copies(kSplash), 0);
}

}  // namespace
}  // namespace game
