// Hook order of instantiate, activation, deactivation, destroy, scene unload and quit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Tests the order of behaviour hooks by having Recorder components append strings to this shared
// list. A test builds objects, steps frames, triggers a change and compares the list, or the part
// CallsOf picks out for one name, with the expected sequence. Outside a batch or a build, Awake
// and OnEnable are recorded as soon as a component is added to an active object, so tests clear
// the list after setup when only the later calls matter. The later tests also act from inside
// teardown hooks or builders, where objects change while the world is still processing them.
std::vector<std::string> gCalls;

// Records every hook as "<object>.<hook>".
class Recorder : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // Walks the parent chain, as movement code does every frame.
    lastPosition = transform().Position();
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("Quit"); }
  // When not empty, replaces the object's name in the records, so that two Recorders on one object
  // can be told apart. It is read at each hook, so a label set after AddComponent counts only for
  // hooks that have not run yet.
  std::string label;
  glm::vec3 lastPosition{};

 private:
  void Note(const char* hook) { gCalls.push_back((label.empty() ? gameObject().Name() : label) + "." + hook); }
};

// Runs the given actions from its teardown hooks.
class TeardownHooks : public Behaviour {
 public:
  // The check is needed because calling an empty std::function throws std::bad_function_call, and
  // the tests set only one of the two actions.
  void OnDisable() override {
    if (onDisable) onDisable();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
  std::function<void()> onDisable;
  std::function<void()> onDestroy;
};

// The calls recorded for one object, in order.
std::vector<std::string> CallsOf(const std::string& name) {
  std::vector<std::string> out;
  // The dot closes the name: "C" matches "C.Awake" but would not match "Child.Awake" or
  // "C1.Awake".
  for (const auto& call : gCalls)
    if (call.starts_with(name + ".")) out.push_back(call);
  return out;
}

class LifecycleTest : public testing::TestWorld {
 protected:
  // The list is global while GoogleTest builds a new fixture for each test, so calls left by the
  // previous test have to be dropped here.
  LifecycleTest() { gCalls.clear(); }
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectRunsAwakeThenEnableAtOnce) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Recorder>();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  // Start waits for the first frame and runs once; the second Step adds only another Update.
  Step();
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

TEST_F(LifecycleTest, BatchRunsParentBeforeChildComponentsInOrder) {
  world->BeginBatch();
  GameObject& parent = GameObject::Create("P");
  GameObject& child = GameObject::Create("C");
  child.transform().SetParent(&parent.transform());
  // Setting the label after AddComponent works here because the batch holds Awake back until
  // EndBatch. The child also gets its component first, so the expected order can come only from
  // the hierarchy, not from the order of adding.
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
  // Awake runs once, on the first activation; the second adds only OnEnable. No frame is stepped,
  // so there is no Start or Update.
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
  // Deactivating the parent leaves the child's own flag set; only its state in the hierarchy
  // changes.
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
  // Drops the OnDisable that SetEnabled(false) caused, so the list shows only what the destroy
  // adds.
  gCalls.clear();
  Destroy(go);
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A.OnDestroy"}));
}

TEST_F(LifecycleTest, QuitHooksRunBeforeDestroyHooks) {
  GameObject::Create("A").AddComponent<Recorder>();
  GameObject::Create("B").AddComponent<Recorder>();
  gCalls.clear();
  // Quit reaches both objects before either is torn down; after that, A gets OnDisable and
  // OnDestroy before B gets its OnDisable.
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
  // The asynchronous load adds LifeB next to LifeA instead of replacing it.
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  // InB had its Start in the frame that loaded it, so only its Update is expected after this.
  gCalls.clear();
  auto unload = SceneManager::UnloadSceneAsync("LifeA");
  Step();
  EXPECT_TRUE(unload->IsDone());
  // Unloads are performed at the start of the next frame, before its updates.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"InA.OnDisable", "InA.OnDestroy", "InB.Update"}));
}

TEST_F(LifecycleTest, ObjectsParentedUnderADyingObjectDuringItsTeardownGoWithIt) {
  enum class Hook { OnDisable, OnDestroy };
  enum class Source { Created, MovedIn, CreatedUnderAChild, MovedOut };
  struct Case {
    const char* name;
    Hook hook;
    Source source;
  };
  const std::vector<Case> cases = {
      {"created in OnDisable", Hook::OnDisable, Source::Created},
      {"created in OnDestroy", Hook::OnDestroy, Source::Created},
      {"existing object moved in during OnDestroy", Hook::OnDestroy, Source::MovedIn},
      {"created under a dying child in OnDestroy", Hook::OnDestroy, Source::CreatedUnderAChild},
      {"dying child moved out to a survivor in OnDestroy", Hook::OnDestroy, Source::MovedOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gCalls.clear();
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&parent.transform());
    GameObject& survivor = GameObject::Create("Survivor");
    // Stays null unless the case moves in an existing object; act takes null as the sign to create
    // one.
    GameObject* outsider = nullptr;
    if (c.source == Source::MovedIn) {
      outsider = &GameObject::Create("C");
      outsider->AddComponent<Recorder>();
    }
    Ref<GameObject> joined;
    auto& hooks = parent.AddComponent<TeardownHooks>();
    // Captures this pass's locals by reference. That holds because Destroy is deferred: the action
    // runs inside the Step that follows it, while they are still in scope.
    auto act = [&] {
      GameObject* go = outsider;
      Transform* under = &parent.transform();
      // Here the object is already dying with its parent, and moving it under a survivor must not
      // rescue it.
      if (c.source == Source::MovedOut) {
        go = &child;
        under = &survivor.transform();
      } else if (go == nullptr) {
        // Created in the middle of the teardown, the object still gets Awake and OnEnable at once,
        // then OnDisable and OnDestroy in the same frame, without a Start.
        go = &GameObject::Create("C");
        go->AddComponent<Recorder>();
        if (c.source == Source::CreatedUnderAChild) under = &child.transform();
      }
      go->transform().SetParent(under);
      joined = Ref<GameObject>(go);
    };
    (c.hook == Hook::OnDisable ? hooks.onDisable : hooks.onDestroy) = act;
    Step();
    Destroy(parent);
    Step();
    EXPECT_FALSE(joined);
    // For the child moved out, the survivor must also drop its link, or it would keep a pointer to
    // a freed transform.
    EXPECT_EQ(survivor.transform().ChildCount(), 0);
    // A survivor would walk its freed parent here.
    Step(2);
    // In the moved-out case the dying object is Child, which has no Recorder, so nothing is
    // recorded under "C".
    const std::vector<std::string> expected =
        c.source == Source::MovedOut ? std::vector<std::string>{}
                                     : std::vector<std::string>{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnDestroy"};
    const std::vector<std::string> got = CallsOf("C");
    // The moved-in object lived through a normal frame first, so Start and Update stand between
    // its OnEnable and its teardown; only the last two calls are compared.
    if (c.source == Source::MovedIn) {
      ASSERT_GE(got.size(), 4u);
      EXPECT_EQ(std::vector<std::string>(got.end() - 2, got.end()),
                (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
    } else {
      EXPECT_EQ(got, expected);
    }
    // All cases share one world, so the survivor is removed before the next pass creates objects
    // with the same names.
    Destroy(survivor);
    Step();
  }
}

TEST_F(LifecycleTest, EnablingActivatingOrAddingOnAnObjectBeingDestroyedDoesNothing) {
  struct Case {
    const char* name;
    // Builds the objects; returns what to destroy.
    std::function<Object&()> build;
    std::vector<std::string> expected;  // the calls of the object named T from the destroy on
  };
  const std::vector<Case> cases = {
      {"OnDisable enables an earlier disabled sibling",
       []() -> Object& {
         GameObject& go = GameObject::Create("T");
         Recorder* sibling = &go.AddComponent<Recorder>();
         sibling->SetEnabled(false);
         // If the switch took effect, T.OnEnable would show up in the list; only T.OnDestroy is
         // expected.
         go.AddComponent<TeardownHooks>().onDisable = [sibling] { sibling->SetEnabled(true); };
         return go;
       },
       {"T.OnDestroy"}},
      {"OnDestroy activates an inactive child",
       []() -> Object& {
         GameObject& go = GameObject::Create("P");
         GameObject& child = GameObject::Create("T");
         child.transform().SetParent(&go.transform());
         // Made inactive before the Recorder is added, so Awake never runs. A component that was
         // never awakened gets no OnDestroy either, hence the empty expected list.
         child.SetActive(false);
         child.AddComponent<Recorder>();
         // Capturing a reference by reference binds to the GameObject itself, so the capture stays
         // valid after the builder returns.
         go.AddComponent<TeardownHooks>().onDestroy = [&child] { child.SetActive(true); };
         return go;
       },
       {}},
      {"OnDestroy adds a component",
       []() -> Object& {
         GameObject& go = GameObject::Create("T");
         go.AddComponent<TeardownHooks>().onDestroy = [&go] {
           // The component is handed back already destroyed: no hook runs and lookups skip it.
           Recorder& added = go.AddComponent<Recorder>();
           EXPECT_FALSE(Ref<Recorder>(&added));
           EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
         };
         return go;
       },
       {}},
      {"a destroyed component re-enables itself in OnDestroy",
       []() -> Object& {
         GameObject& go = GameObject::Create("T");
         struct SelfEnabler : Recorder {
           void OnDestroy() override {
             // Records the hook first, so anything the two switches below caused would appear
             // after T.OnDestroy.
             Recorder::OnDestroy();
             SetEnabled(false);
             SetEnabled(true);
           }
         };
         // Only the component is destroyed in this case, not its object, which is why build
         // returns Object&.
         return go.AddComponent<SelfEnabler>();
       },
       {"T.Update", "T.OnDisable", "T.OnDestroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object& doomed = c.build();
    // Gives the objects their first frame, so that Start falls before the clear and outside the
    // expected lists.
    Step();
    gCalls.clear();
    Destroy(doomed);
    Step();
    EXPECT_EQ(CallsOf("T"), c.expected);
    Step();
  }
}

TEST_F(LifecycleTest, BuildsSwitchObjectsThatExistedBeforeThemAtOnce) {
  enum class Build { Template, Scene };
  struct Case {
    const char* name;
    std::function<void(Recorder& existing, GameObject& built)> switchIt;
    bool startsEnabled;
    std::vector<std::string> expected;  // from the build on, one frame stepped after it
  };
  // In each list E's switch comes before Built.Awake although Built got its Recorder earlier: the
  // build holds back hooks of new objects only. In the "enable" case E has not started yet, so
  // E.Start follows in the next frame, and both Starts run before both Updates.
  const std::vector<Case> cases = {
      {"disable",
       [](Recorder& e, GameObject&) { e.SetEnabled(false); },
       true,
       {"E.OnDisable", "Built.Awake", "Built.OnEnable", "Built.Start", "Built.Update"}},
      {"enable",
       [](Recorder& e, GameObject&) { e.SetEnabled(true); },
       false,
       {"E.OnEnable", "Built.Awake", "Built.OnEnable", "E.Start", "Built.Start", "E.Update", "Built.Update"}},
      {"deactivate",
       [](Recorder& e, GameObject&) { e.gameObject().SetActive(false); },
       true,
       {"E.OnDisable", "Built.Awake", "Built.OnEnable", "Built.Start", "Built.Update"}},
      {"move under an inactive new object",
       [](Recorder& e, GameObject& built) {
         // Holder is inactive, so E stops being active in the hierarchy as soon as it is parented
         // there, though its own flag stays set.
         GameObject& holder = GameObject::Create("Holder");
         holder.transform().SetParent(&built.transform());
         holder.SetActive(false);
         e.transform().SetParent(&holder.transform());
       },
       true,
       {"E.OnDisable", "Built.Awake", "Built.OnEnable", "Built.Start", "Built.Update"}},
  };
  for (Build kind : {Build::Template, Build::Scene}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind == Build::Template ? "template: " : "scene: ") + c.name);
      GameObject& existingObject = GameObject::Create("E");
      // Keeps E alive through the LoadScene of the scene variant, which would otherwise take it
      // away before the builder can switch it.
      DontDestroyOnLoad(existingObject);
      Recorder& existing = existingObject.AddComponent<Recorder>();
      // Done before the first Step, so a Recorder that begins disabled misses that frame and still
      // has its Start ahead of it.
      existing.SetEnabled(c.startsEnabled);
      Step();
      gCalls.clear();
      auto builder = [&]() -> GameObject& {
        GameObject& built = GameObject::Create("Built");
        built.AddComponent<Recorder>();
        c.switchIt(existing, built);
        return built;
      };
      GameObject* built = nullptr;
      if (kind == Build::Template) {
        // The builder refers to this pass's locals, so it is registered anew on each pass and must
        // not run after the pass ends.
        Templates::Register("LifecycleSwitching", builder);
        built = &Instantiate(TemplateRef("LifecycleSwitching"));
      } else {
        SceneRegistry::Register("LifecycleSwitching", "", [&](Scene) { built = &builder(); });
        SceneManager::LoadScene("LifecycleSwitching");
      }
      Step();
      EXPECT_EQ(gCalls, c.expected);
      Destroy(existingObject);
      // After the "move" case E sits under Built; both calls come before the Step, so both objects
      // are still alive when marked.
      Destroy(*built);
      Step();
    }
  }
}

}  // namespace
}  // namespace engine
