// Scene loading: notifications, joined loads, second copies, unloads by name or handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class SceneTest : public testing::TestWorld {
 protected:
  SceneTest() {
    for (const char* name : {"Alpha", "Beta"})
      SceneRegistry::Register(name, "Scenes/", [name](Scene) { GameObject::Create(std::string(name) + "Root"); });
    SceneManager::SceneLoaded().Add([this](Scene s, LoadSceneMode m) {
      events.push_back("loaded " + s.Name() + (m == LoadSceneMode::Single ? " single" : " additive"));
    });
    SceneManager::SceneUnloaded().Add([this](Scene s) { events.push_back("unloaded " + s.Name()); });
    SceneManager::ActiveSceneChanged().Add(
        [this](Scene from, Scene to) { events.push_back("active " + from.Name() + "->" + to.Name()); });
  }
  std::vector<std::string> events;
};

TEST_F(SceneTest, FirstSceneIsReportedSingleAndAdditiveLoadsCompleteOnALaterFrame) {
  Scene alpha = SceneManager::LoadScene("Alpha", LoadSceneMode::Additive);
  EXPECT_EQ(alpha.Path(), "Assets/Scenes/Alpha.scene");
  auto op = SceneManager::LoadSceneAsync("Beta");
  bool called = false;
  op->OnCompleted([&](AsyncOperation& o) {
    called = true;
    EXPECT_EQ(o.GetScene().Name(), "Beta");
  });
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  Step();
  EXPECT_TRUE(called);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Alpha");
  EXPECT_EQ(events, (std::vector<std::string>{"loaded Alpha single", "active ->Alpha", "loaded Beta additive"}));
}

TEST_F(SceneTest, JoinedLoadsCompleteInRequestOrderAndASecondCopyIsAllowed) {
  SceneManager::LoadScene("Alpha");
  events.clear();
  auto a = SceneManager::LoadSceneAsync("Beta");
  auto b = SceneManager::LoadSceneAsync("Alpha");
  std::vector<std::string> order;
  a->OnCompleted([&](AsyncOperation&) { order.push_back("Beta"); });
  b->OnCompleted([&](AsyncOperation&) { order.push_back("Alpha"); });
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"Beta", "Alpha"}));
  ASSERT_EQ(SceneManager::SceneCount(), 3);
  EXPECT_EQ(SceneManager::GetSceneAt(0).Name(), "Alpha");
  EXPECT_EQ(SceneManager::GetSceneAt(2).Name(), "Alpha");
  EXPECT_NE(SceneManager::GetSceneAt(0).Handle(), SceneManager::GetSceneAt(2).Handle());
  // Unloading by name takes the most recently loaded copy.
  Scene newest = SceneManager::GetSceneAt(2);
  SceneManager::UnloadSceneAsync("Alpha");
  Step();
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_FALSE(newest.IsLoaded());
  EXPECT_EQ(newest.Name(), "Alpha");  // the handle stays readable
  EXPECT_TRUE(SceneManager::GetSceneAt(0).IsLoaded());
}

TEST_F(SceneTest, UnloadingTheActiveScenePassesActivityOnAndPersistentObjectsSurvive) {
  SceneManager::LoadScene("Alpha");
  GameObject& keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> keeperRef(&keeper);
  SceneManager::LoadSceneAsync("Beta");
  Step();
  events.clear();
  SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"active Alpha->Beta", "unloaded Alpha"}));
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  SceneManager::LoadScene("Alpha", LoadSceneMode::Single);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneTest, UnknownNamesAreAClearErrorAndNewObjectsGoToTheActiveScene) {
  EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), std::invalid_argument);
  try {
    SceneManager::LoadScene("Nowhere");
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
  }
  Scene alpha = SceneManager::LoadScene("Alpha");
  GameObject& made = GameObject::Create("Made");
  EXPECT_EQ(made.scene(), alpha);
  ScopedLogCapture capture;
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Beta"), nullptr);
  EXPECT_TRUE(capture->Contains(LogLevel::Warning, "not loaded"));
}

TEST_F(SceneTest, FindObjectOfTypeReturnsTheFirstActiveInCreationOrder) {
  struct Marker : Behaviour {
    int id = 0;
  };
  SceneManager::LoadScene("Alpha");
  auto& a = GameObject::Create("A").AddComponent<Marker>();
  auto& b = GameObject::Create("B").AddComponent<Marker>();
  a.id = 1;
  b.id = 2;
  EXPECT_EQ(FindObjectOfType<Marker>()->id, 1);
  a.gameObject().SetActive(false);
  EXPECT_EQ(FindObjectOfType<Marker>()->id, 2);
  EXPECT_EQ(FindObjectOfType<Marker>(true)->id, 1);
}

}  // namespace
}  // namespace engine
