// Scene loading: notifications, joined loads, second copies, unloads by name or handle.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks the order and content of scene notifications, and which objects live or die as scenes
// come and go. LoadScene finishes inside the call, while the asynchronous loads and unloads wait
// for the next Step. The fixture registers two scenes that each build one root object, and its
// listeners write every notification into one list of strings. Tests clear that list after their
// setup, so the comparison covers only the action under test. Later tests let listeners and
// destroy hooks create objects or throw in the middle of this work.
class SceneTest : public testing::TestWorld {
 protected:
  SceneTest() {
    // The builders run long after this loop. They copy only the pointer, which stays valid because
    // it points to a string literal.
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

// The additive request for Alpha is reported as single because no scene was loaded before it. The
// change to Alpha starts from an invalid scene, whose name is empty, hence "active ->Alpha".
TEST_F(SceneTest, FirstSceneIsReportedSingleAndAdditiveLoadsCompleteOnALaterFrame) {
  Scene alpha = SceneManager::LoadScene("Alpha", LoadSceneMode::Additive);
  EXPECT_EQ(alpha.Path(), "Assets/Scenes/Alpha.scene");
  auto op = SceneManager::LoadSceneAsync("Beta");
  bool called = false;
  op->OnCompleted([&](AsyncOperation& o) {
    called = true;
    EXPECT_EQ(o.GetScene().Name(), "Beta");
  });
  // The request alone changes nothing: the scene count and the callback move only when the next
  // frame runs.
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  Step();
  EXPECT_TRUE(called);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Alpha");
  EXPECT_EQ(events, (std::vector<std::string>{"loaded Alpha single", "active ->Alpha", "loaded Beta additive"}));
}

// Both requests finish in the same frame, in the order they were made, which gives the scene list
// Alpha, Beta, Alpha. The two copies of Alpha share a name and differ only by handle.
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

// Activity moves to Beta before Alpha is reported as unloaded, so a listener to the unload already
// sees the new active scene. The keeper's persistent scene is not part of SceneCount, which is why
// the count is 1 and not 2.
TEST_F(SceneTest, UnloadingTheActiveScenePassesActivityOnAndPersistentObjectsSurvive) {
  SceneManager::LoadScene("Alpha");
  GameObject& keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  // The Ref turns false once its object is destroyed, so it can be tested after the loads, where
  // the plain reference could not.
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
    // The message must contain the requested name, so that a failed load can be traced to its
    // caller's mistake.
    EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
  }
  Scene alpha = SceneManager::LoadScene("Alpha");
  GameObject& made = GameObject::Create("Made");
  EXPECT_EQ(made.scene(), alpha);
  ScopedLogCapture capture;
  // Beta is registered but not loaded. That is a warning and a null operation, unlike an unknown
  // name in a load, which throws.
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
  // Passing true includes inactive objects, so the older, deactivated marker comes first again.
  EXPECT_EQ(FindObjectOfType<Marker>(true)->id, 1);
}

// Runs an action from its destroy hook.
class OnDestroyAction : public Behaviour {
 public:
  void OnDestroy() override {
    // Calling an empty std::function throws, so a component without an action must skip the call.
    if (action) action();
  }
  std::function<void()> action;
};

// Removing Alpha leaves no active scene for a moment, and the listener creates its object right
// then. That object needs a scene, so an implicit one named "Untitled" appears and becomes active,
// and Beta later takes over from it. This explains the last event, "active Untitled->Beta".
TEST_F(SceneTest, ASingleLoadSurvivesAListenerThatCreatesAnObjectWhileNoSceneIsActive) {
  SceneManager::LoadScene("Alpha");
  // The persistent scene follows Alpha in the scene list, so the walk goes on after Alpha.
  DontDestroyOnLoad(GameObject::Create("Keeper"));
  Ref<GameObject> orphan;
  SceneManager::ActiveSceneChanged().Add([&](Scene, Scene to) {
    // Only the change to no scene creates an object; the later change to Beta must not replace the
    // Ref under test.
    if (!to.IsValid()) orphan = Ref<GameObject>(&GameObject::Create("Orphan"));
  });
  events.clear();
  Scene beta = SceneManager::LoadScene("Beta", LoadSceneMode::Single);
  EXPECT_EQ(SceneManager::GetActiveScene(), beta);
  // Made after the old scenes went, the object lives on in the implicit scene beside the new one.
  ASSERT_TRUE(orphan);
  EXPECT_TRUE(orphan->scene().IsLoaded());
  EXPECT_EQ(events, (std::vector<std::string>{"active Alpha->", "unloaded Alpha", "loaded Beta single",
                                              "active Untitled->Beta"}));
}

// Destroying the host creates a new object while its surroundings are being torn down. The late
// object must not be left over: it has to be destroyed too, and its own destroy hook has to run.
TEST_F(SceneTest, ObjectsMadeByDestroyHooksWhileScenesGoAreDestroyedWithThem) {
  enum class Ending { AsyncUnload, SingleLoad, ShutdownWithNoActiveScene };
  struct Case {
    const char* name;
    Ending ending;
  };
  // The shutdown row has to stay last, since it ends the world and the loop does not build
  // another.
  const std::vector<Case> cases = {
      {"asynchronous unload", Ending::AsyncUnload},
      {"single-mode load", Ending::SingleLoad},
      {"shutdown with no scene active", Ending::ShutdownWithNoActiveScene},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This load also clears away the Beta left by the row before. Otherwise the shutdown row would
    // still have an active scene after unloading Alpha.
    SceneManager::LoadScene("Alpha");
    GameObject& host = GameObject::Create("Host");
    // A persistent host outlives Alpha's unload, so its hook first runs inside Shutdown, when no
    // scene is active to take the new object.
    if (c.ending == Ending::ShutdownWithNoActiveScene) DontDestroyOnLoad(host);
    Ref<GameObject> late;
    bool lateDestroyed = false;
    // Both actions refer to locals of this iteration, so they have to run before it ends. Each
    // ending below destroys the host in time for that.
    host.AddComponent<OnDestroyAction>().action = [&] {
      GameObject& made = GameObject::Create("Late");
      made.AddComponent<OnDestroyAction>().action = [&] { lateDestroyed = true; };
      late = Ref<GameObject>(&made);
    };
    switch (c.ending) {
      case Ending::AsyncUnload:
        SceneManager::LoadSceneAsync("Beta");
        Step();
        SceneManager::UnloadSceneAsync("Alpha");
        Step();
        break;
      case Ending::SingleLoad:
        SceneManager::LoadScene("Beta", LoadSceneMode::Single);
        Step();
        break;
      case Ending::ShutdownWithNoActiveScene:
        SceneManager::UnloadSceneAsync("Alpha");
        Step();
        ASSERT_FALSE(SceneManager::GetActiveScene().IsValid());
        world->Shutdown();
        break;
    }
    EXPECT_TRUE(lateDestroyed);
    EXPECT_FALSE(late);
  }
}

// An unload and a load are queued for one frame, and one listener throws in the middle. Both
// operations must still finish, with the complete event list in the usual order and the exception
// in the log instead of in the caller.
TEST_F(SceneTest, AThrowingNotificationIsLoggedAndTheFramesOtherSceneWorkGoesOn) {
  enum class Thrower { SceneLoaded, SceneUnloaded, ActiveSceneChanged, Completed };
  struct Case {
    const char* name;
    Thrower thrower;
  };
  const std::vector<Case> cases = {
      {"sceneLoaded", Thrower::SceneLoaded},
      {"sceneUnloaded", Thrower::SceneUnloaded},
      {"activeSceneChanged", Thrower::ActiveSceneChanged},
      {"operation completed", Thrower::Completed},
  };
  auto fail = [] { throw std::runtime_error("listener failed"); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded before the throwing listener is added, so the setup itself does not trigger it.
    SceneManager::LoadScene("Alpha", LoadSceneMode::Single);
    ListenerToken token;
    switch (c.thrower) {
      case Thrower::SceneLoaded:
        token = SceneManager::SceneLoaded().Add([&](Scene, LoadSceneMode) { fail(); });
        break;
      case Thrower::SceneUnloaded:
        token = SceneManager::SceneUnloaded().Add([&](Scene) { fail(); });
        break;
      case Thrower::ActiveSceneChanged:
        token = SceneManager::ActiveSceneChanged().Add([&](Scene, Scene) { fail(); });
        break;
      case Thrower::Completed:
        break;
    }
    events.clear();
    ScopedLogCapture capture;
    auto unload = SceneManager::UnloadSceneAsync("Alpha");
    auto load = SceneManager::LoadSceneAsync("Beta");
    // The throw comes from the unload's callback, and the load requested after it must still
    // complete.
    if (c.thrower == Thrower::Completed) unload->OnCompleted([&](AsyncOperation&) { fail(); });
    EXPECT_NO_THROW(Step());
    EXPECT_TRUE(unload->IsDone());
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Beta");
    EXPECT_EQ(events,
              (std::vector<std::string>{"active Alpha->", "unloaded Alpha", "loaded Beta additive", "active ->Beta"}));
    EXPECT_TRUE(capture->Contains(LogLevel::Exception, "listener failed"));
    // The token belongs to at most one of these events. The fixture's own listeners must stay
    // attached, because the next row compares their entries again.
    SceneManager::SceneLoaded().Remove(token);
    SceneManager::SceneUnloaded().Remove(token);
    SceneManager::ActiveSceneChanged().Remove(token);
  }
}

// The same rule holds for a load that finishes inside the call: the caller gets its scene back,
// and the change of the active scene still follows the failed notification.
TEST_F(SceneTest, AThrowingSceneLoadedListenerDoesNotStopALoadAtOnce) {
  SceneManager::SceneLoaded().Add([](Scene, LoadSceneMode) { throw std::runtime_error("listener failed"); });
  ScopedLogCapture capture;
  Scene alpha;
  EXPECT_NO_THROW(alpha = SceneManager::LoadScene("Alpha"));
  EXPECT_EQ(SceneManager::GetActiveScene(), alpha);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded Alpha single", "active ->Alpha"}));
  EXPECT_TRUE(capture->Contains(LogLevel::Exception, "listener failed"));
}

}  // namespace
}  // namespace engine
