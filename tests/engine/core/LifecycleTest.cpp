// Hook order of instantiate, activation, deactivation, destroy, scene unload and quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

std::vector<std::string> gCalls;

// Records every hook as "<object>.<hook>".
class Recorder : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("Quit"); }
  std::string label;

 private:
  void Note(const char* hook) { gCalls.push_back((label.empty() ? gameObject().Name() : label) + "." + hook); }
};

class LifecycleTest : public testing::TestWorld {
 protected:
  LifecycleTest() { gCalls.clear(); }
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectRunsAwakeThenEnableAtOnce) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Recorder>();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  Step();
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

TEST_F(LifecycleTest, BatchRunsParentBeforeChildComponentsInOrder) {
  world->BeginBatch();
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Recorder>().label = "C1";
  parent.AddComponent<Recorder>().label = "P1";
  parent.AddComponent<Recorder>().label = "P2";
  EXPECT_TRUE(gCalls.empty());
  world->EndBatch();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"P1.Awake", "P1.OnEnable", "P2.Awake", "P2.OnEnable", "C1.Awake",
                                              "C1.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeOnlyWhenActivated) {
  GameObject& go = GameObject::Create("A");
  go.SetActive(false);
  go.AddComponent<Recorder>();
  EXPECT_TRUE(gCalls.empty());
  go.SetActive(true);
  go.SetActive(false);
  go.SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C");
  child.transform().SetParent(&parent.transform());
  parent.AddComponent<Recorder>();
  child.AddComponent<Recorder>();
  gCalls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndRefDiesThen) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Recorder>();
  Ref<GameObject> ref(&go);
  Step();
  gCalls.clear();
  Destroy(go);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(gCalls.empty());
  Step();
  EXPECT_FALSE(ref);
  // The update of the frame still ran before the deferred destroy.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Update", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndNoDisableOnDestroy) {
  GameObject& go = GameObject::Create("A");
  auto& r = go.AddComponent<Recorder>();
  r.SetEnabled(false);
  Step();
  gCalls.clear();
  Destroy(go);
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.OnDestroy"}));
}

TEST_F(LifecycleTest, QuitHooksRunBeforeDestroyHooks) {
  GameObject::Create("A").AddComponent<Recorder>();
  GameObject::Create("B").AddComponent<Recorder>();
  gCalls.clear();
  world->Shutdown();
  EXPECT_EQ(gCalls,
            (std::vector<std::string>{"A.Quit", "B.Quit", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneUnloadDestroysItsObjects) {
  SceneRegistry::Register("LifeA", "Scenes/", [](Scene) { GameObject::Create("InA").AddComponent<Recorder>(); });
  SceneRegistry::Register("LifeB", "Scenes/", [](Scene) { GameObject::Create("InB").AddComponent<Recorder>(); });
  SceneManager::LoadScene("LifeA");
  auto op = SceneManager::LoadSceneAsync("LifeB");
  EXPECT_FALSE(op->IsDone());
  Step();
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  gCalls.clear();
  auto unload = SceneManager::UnloadSceneAsync("LifeA");
  Step();
  EXPECT_TRUE(unload->IsDone());
  // Unloads are performed at the start of the next frame, before its updates.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"InA.OnDisable", "InA.OnDestroy", "InB.Update"}));
}

}  // namespace
}  // namespace engine
