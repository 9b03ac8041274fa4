// Tests of the additive scene manager: joined requests, path keys, unloads, failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/VornSceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Runs VornSceneManager against two registered scenes and uses the engine's own scene list to
// check what is really open. A request that needs engine work stays pending under its key until a
// Step completes it, and its callbacks then run in request order. Requests with the same key join
// one load, while different keys start separate loads even when they mean the same scene. Requests
// with nothing to wait for, such as unloading a scene that is not open, are answered inside the
// call.
class VornSceneManagerTest : public testing::FrameworkTestWorld {
 protected:
  VornSceneManagerTest() {
    engine::SceneRegistry::Register("First", "Scenes/", [](engine::Scene) { engine::GameObject::Create("F"); });
    engine::SceneRegistry::Register("Extra", "Scenes/Sub/", [](engine::Scene) { engine::GameObject::Create("E"); });
    // Init has to come before the first LoadScene, or the manager would not be there to record
    // that load.
    VornSceneManager::Init();
    engine::SceneManager::LoadScene("First");
  }
  // Counts every open scene of that name, since GetSceneByName returns a single scene and would
  // hide a duplicate.
  int OpenCopies(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
      n += engine::SceneManager::GetSceneAt(i).Name() == name;
    return n;
  }
};

TEST_F(VornSceneManagerTest, TheFirstSceneIsRecordedAsASingleLoad) {
  ASSERT_EQ(VornSceneManager::AdditiveScenes().size(), 1u);
  EXPECT_EQ(VornSceneManager::AdditiveScenes()[0].Name(), "First");
}

TEST_F(VornSceneManagerTest, AnOpenSceneIsHandedOverAtOnceWhenNotLoadingAgain) {
  std::vector<engine::Scene> got;
  VornSceneManager::LoadAdditively(
      "First", [&](engine::Scene s) { got.push_back(s); }, true);
  // No frame has been stepped yet, so the callback must have run inside LoadAdditively. The steps
  // further down then show that no load was started behind it.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], engine::SceneManager::GetSceneByName("First"));
  EXPECT_FALSE(VornSceneManager::HasPendingLoad("First"));
  Step(2);
  EXPECT_EQ(OpenCopies("First"), 1);
}

TEST_F(VornSceneManagerTest, LoadingAgainMakesASecondCopyForTheCallback) {
  // The handle is kept from before the load, because once two copies are open the name no longer
  // tells which one is meant.
  const engine::Scene original = engine::SceneManager::GetSceneByName("First");
  std::vector<engine::Scene> got;
  VornSceneManager::LoadAdditively(
      "First", [&](engine::Scene s) { got.push_back(s); }, false);
  EXPECT_TRUE(got.empty());
  Step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0] == original);
  EXPECT_EQ(OpenCopies("First"), 2);
}

TEST_F(VornSceneManagerTest, JoinedRequestsStartOneLoadAndCallBackInOrder) {
  // Each entry pairs the number of the request with the handle of the scene it received. Equal
  // handles show that both callbacks were given the same copy.
  std::vector<std::pair<int, int>> calls;
  VornSceneManager::LoadAdditively(
      "Extra", [&](engine::Scene s) { calls.emplace_back(1, s.Handle()); }, false);
  VornSceneManager::LoadAdditively(
      "Extra", [&](engine::Scene s) { calls.emplace_back(2, s.Handle()); }, false);
  // A request without a callback joins the load as well and must not be called, so three requests
  // give two entries.
  VornSceneManager::LoadAdditively("Extra", nullptr, false);
  Step(2);
  EXPECT_EQ(OpenCopies("Extra"), 1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].first, 1);
  EXPECT_EQ(calls[1].first, 2);
  EXPECT_EQ(calls[0].second, calls[1].second);
  EXPECT_FALSE(VornSceneManager::HasPendingLoad("Extra"));
}

TEST_F(VornSceneManagerTest, AFailedLoadIsLoggedAndLeavesNothingPending) {
  engine::ScopedLogCapture capture;
  bool called = false;
  VornSceneManager::LoadAdditively(
      "Missing", [&](engine::Scene) { called = true; }, false);
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Error, "'Missing' cannot be loaded"));
  // The failure is known within the call, and the entry has to go with it. If it stayed, a later
  // request for this key would join a load that never finishes.
  EXPECT_FALSE(VornSceneManager::HasPendingLoad("Missing"));
  Step(2);
  EXPECT_FALSE(called);
}

TEST_F(VornSceneManagerTest, ALoadCallbackMayRequestTheSameSceneAgain) {
  int loads = 0;
  VornSceneManager::LoadAdditively(
      "Extra",
      [&](engine::Scene) {
        ++loads;
        // This request is made while the first one under the same key is being completed. It has
        // to start a new load and not join the finished one, which gives two loads and two copies.
        // Its own callback asks for nothing more, so the chain ends there.
        VornSceneManager::LoadAdditively(
            "Extra", [&](engine::Scene) { ++loads; }, false);
      },
      false);
  Step(3);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(OpenCopies("Extra"), 2);
}

// Taking "Scenes/Sub/Extra" out of "Assets/Scenes/Sub/Extra.scene" leaves "Assets/.scene", so the
// key names that path. Taking out "Extra" leaves "Assets/Scenes/Sub/.scene", where a folder
// remains, so it does not. "Lvl" is removed twice from "Assets/LvlLvl.scene", which again leaves
// "Assets/.scene". The empty key removes nothing and names no path.
TEST(VornSceneManagerPathTest, AKeyNamesAPathWhenTakingItOutLeavesOnlyTheAssetFolderAndExtension) {
  const std::string extra = "Assets/Scenes/Sub/Extra.scene";
  const struct {
    const char* key;
    std::string path;
    bool names;
  } cases[] = {
      {"Scenes/Sub/Extra", extra, true},                            // folder and name
      {"Assets/Scenes/Sub/Extra", extra, true},                     // with the asset folder
      {"Scenes/Sub/Extra", "ASSETS/Scenes/Sub/Extra.Scene", true},  // what is left compares ignoring case
      {"Lvl", "Assets/LvlLvl.scene", true},                         // every occurrence is taken out
      {"Extra", extra, false},                                      // the folder is left over
      {"Sub/Extra", extra, false},
      {"scenes/sub/extra", extra, false},        // the key itself is taken out exactly
      {"Scenes/Sub/Extra.scene", extra, false},  // the extension belongs to no key
      {"", extra, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in " + c.path);
    EXPECT_EQ(VornSceneManager::KeyNamesScenePath(c.key, c.path), c.names);
  }
}

TEST_F(VornSceneManagerTest, ARequestKeyedByThePathIsCompletedWithThatScene) {
  std::vector<engine::Scene> got;
  VornSceneManager::LoadAdditively(
      "Scenes/Sub/Extra", [&](engine::Scene s) { got.push_back(s); }, false);
  // The request is pending under the key just as it was given, not under the name of the scene it
  // will bring.
  EXPECT_TRUE(VornSceneManager::HasPendingLoad("Scenes/Sub/Extra"));
  Step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Name(), "Extra");
  EXPECT_EQ(got[0].Path(), "Assets/Scenes/Sub/Extra.scene");
  EXPECT_FALSE(VornSceneManager::HasPendingLoad("Scenes/Sub/Extra"));
}

TEST_F(VornSceneManagerTest, APathKeyYieldsToANameKeyAndPathKeysAreServedInRequestOrder) {
  std::vector<std::pair<std::string, int>> calls;
  // The callback outlives the call to record, so it holds the key pointer by value. The string
  // literals behind it last for the whole program.
  auto record = [&](const char* key) { return [&, key](engine::Scene s) { calls.emplace_back(key, s.Handle()); }; };
  // Each request starts a load of its own; the loads arrive in request order.
  VornSceneManager::LoadAdditively("Scenes/Sub/Extra", record("Scenes/Sub/Extra"), false);
  VornSceneManager::LoadAdditively("Extra", record("Extra"), false);
  VornSceneManager::LoadAdditively("Assets/Scenes/Sub/Extra", record("Assets/Scenes/Sub/Extra"), false);
  Step();
  ASSERT_EQ(calls.size(), 3u);
  // The first copy goes to the request named exactly, though it was made second.
  EXPECT_EQ(calls[0].first, "Extra");
  // The later copies match both path keys: the earlier request is served first.
  EXPECT_EQ(calls[1].first, "Scenes/Sub/Extra");
  EXPECT_EQ(calls[2].first, "Assets/Scenes/Sub/Extra");
  EXPECT_LT(calls[0].second, calls[1].second);
  // Strictly rising handles also show that the three requests received three different copies.
  EXPECT_LT(calls[1].second, calls[2].second);
  EXPECT_EQ(OpenCopies("Extra"), 3);
}

TEST_F(VornSceneManagerTest, JoinedUnloadsRunOnceTheSceneIsGone) {
  VornSceneManager::LoadAdditively("Extra", nullptr, false);
  Step();
  std::vector<int> calls;
  VornSceneManager::Unload("Extra", [&] { calls.push_back(1); });
  VornSceneManager::Unload("Extra", [&] { calls.push_back(2); });
  // Neither call may run its callback while the scene is still open. The second call joins the
  // unload already under way, and both are answered after the Step.
  EXPECT_TRUE(calls.empty());
  Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(OpenCopies("Extra"), 0);
  EXPECT_FALSE(VornSceneManager::HasPendingUnload("Extra"));
}

TEST_F(VornSceneManagerTest, UnloadingASceneThatIsNotOpenCallsBackAtOnce) {
  int calls = 0;
  VornSceneManager::Unload("Extra", [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // An entry left here would never be completed, since no unload is coming that could end it.
  EXPECT_FALSE(VornSceneManager::HasPendingUnload("Extra"));
}

TEST_F(VornSceneManagerTest, UnloadByHandleRemovesThatCopyOnly) {
  const engine::Scene original = engine::SceneManager::GetSceneByName("First");
  engine::Scene copy;
  VornSceneManager::LoadAdditively(
      "First", [&](engine::Scene s) { copy = s; }, false);
  Step();
  // The handle is filled in by the load callback, so this stops the test if the second copy never
  // arrived.
  ASSERT_TRUE(copy.IsLoaded());
  // The older copy goes although the engine's by-name unload would pick the newest.
  bool done = false;
  VornSceneManager::Unload(original, [&] { done = true; });
  Step();
  EXPECT_TRUE(done);
  // The handle of an unloaded scene can still be asked and answers false, while the other copy
  // with the same name stays loaded.
  EXPECT_FALSE(original.IsLoaded());
  EXPECT_TRUE(copy.IsLoaded());
}

}  // namespace
}  // namespace vorn
