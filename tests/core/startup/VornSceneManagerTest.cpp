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

class VornSceneManagerTest : public testing::FrameworkTestWorld {
 protected:
  VornSceneManagerTest() {
    engine::SceneRegistry::Register("First", "Scenes/", [](engine::Scene) { engine::GameObject::Create("F"); });
    engine::SceneRegistry::Register("Extra", "Scenes/Sub/", [](engine::Scene) { engine::GameObject::Create("E"); });
    VornSceneManager::Init();
    engine::SceneManager::LoadScene("First");
  }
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
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], engine::SceneManager::GetSceneByName("First"));
  EXPECT_FALSE(VornSceneManager::HasPendingLoad("First"));
  Step(2);
  EXPECT_EQ(OpenCopies("First"), 1);
}

TEST_F(VornSceneManagerTest, LoadingAgainMakesASecondCopyForTheCallback) {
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
  std::vector<std::pair<int, int>> calls;
  VornSceneManager::LoadAdditively(
      "Extra", [&](engine::Scene s) { calls.emplace_back(1, s.Handle()); }, false);
  VornSceneManager::LoadAdditively(
      "Extra", [&](engine::Scene s) { calls.emplace_back(2, s.Handle()); }, false);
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
        VornSceneManager::LoadAdditively(
            "Extra", [&](engine::Scene) { ++loads; }, false);
      },
      false);
  Step(3);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(OpenCopies("Extra"), 2);
}

TEST_F(VornSceneManagerTest, JoinedUnloadsRunOnceTheSceneIsGone) {
  VornSceneManager::LoadAdditively("Extra", nullptr, false);
  Step();
  std::vector<int> calls;
  VornSceneManager::Unload("Extra", [&] { calls.push_back(1); });
  VornSceneManager::Unload("Extra", [&] { calls.push_back(2); });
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
  EXPECT_FALSE(VornSceneManager::HasPendingUnload("Extra"));
}

TEST_F(VornSceneManagerTest, UnloadByHandleRemovesThatCopyOnly) {
  const engine::Scene original = engine::SceneManager::GetSceneByName("First");
  engine::Scene copy;
  VornSceneManager::LoadAdditively(
      "First", [&](engine::Scene s) { copy = s; }, false);
  Step();
  ASSERT_TRUE(copy.IsLoaded());
  // The older copy goes although the engine's by-name unload would pick the newest.
  bool done = false;
  VornSceneManager::Unload(original, [&] { done = true; });
  Step();
  EXPECT_TRUE(done);
  EXPECT_FALSE(original.IsLoaded());
  EXPECT_TRUE(copy.IsLoaded());
}

}  // namespace
}  // namespace vorn
