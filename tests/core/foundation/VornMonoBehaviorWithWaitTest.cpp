// Tests of the wait-for-core behaviour base: enable and disable work held back until the
// core and the singleton are ready; only the latest switch acts.
#include <gtest/gtest.h>

#include "core/foundation/VornMonoBehaviorWithWait.h"
#include "core/foundation/VornSingleton.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/startup/VornGameCore.h"
#include "engine/core/GameObject.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

class Service : public VornSingleton<Service> {
 public:
  static constexpr std::string_view FullName = "Vorn.Tests.Service";
};

class Waiter : public VornMonoBehaviorWithWait<Service> {
 public:
  int enables = 0;
  int disables = 0;

 protected:
  void VornOnEnable() override { ++enables; }
  void VornOnDisable() override { ++disables; }
};

class VornMonoBehaviorWithWaitTest : public testing::FrameworkTestWorld {
 protected:
  VornMonoBehaviorWithWaitTest() {
    Service::ResetForTests();
    engine::SceneRegistry::Register("WaitScene", "Scenes/", [](engine::Scene) {});
    engine::SceneManager::LoadScene("WaitScene");
  }
  Waiter& MakeWaiter() { return engine::GameObject::Create("Waiter").AddComponent<Waiter>(); }
  // The core's state has no public setter, so the test walks the core's own path: the
  // before-load step, a scene load (the core's first-scene work), then the loader's move.
  static void FinishStartUp() {
    VornGameCore::BeforeSceneLoad();
    engine::SceneRegistry::Register(std::string(VornGameSettingsSo::SplashScreenSceneName), "Vorn/",
                                    [](engine::Scene) {});
    engine::SceneManager::LoadScene("WaitScene", engine::LoadSceneMode::Additive);
    VornGameCore::SetLoadedAllSystems();
  }
};

TEST_F(VornMonoBehaviorWithWaitTest, AfterStartUpWithTheSingletonTheEnableWorkRunsInTheCall) {
  VornGameCore::SubsystemRegistration();
  FinishStartUp();
  ASSERT_EQ(VornGameCore::State(), CoreState::LoadedAllSystems);
  Service::Instance();
  Waiter& w = MakeWaiter();
  EXPECT_EQ(w.enables, 1);
  w.SetEnabled(false);
  EXPECT_EQ(w.disables, 1);
}

TEST_F(VornMonoBehaviorWithWaitTest, DuringStartUpTheEnableWorkWaitsForCoreAndSingleton) {
  VornGameCore::SubsystemRegistration();
  Waiter& w = MakeWaiter();
  Step(5);
  EXPECT_EQ(w.enables, 0);
  FinishStartUp();
  Step(3);
  EXPECT_EQ(w.enables, 0);
  Service::Instance();
  Step(1);
  EXPECT_EQ(w.enables, 1);
  Step(5);
  EXPECT_EQ(w.enables, 1);
}

TEST_F(VornMonoBehaviorWithWaitTest, DisabledBeforeTheEnableArrivedGetsNeitherCall) {
  VornGameCore::SubsystemRegistration();
  Service::Instance();
  Waiter& w = MakeWaiter();
  Step(2);
  w.SetEnabled(false);
  FinishStartUp();
  Step(5);
  EXPECT_EQ(w.enables, 0);
  EXPECT_EQ(w.disables, 0);
}

TEST_F(VornMonoBehaviorWithWaitTest, SwitchedOffAndOnDuringStartUpEnablesOnce) {
  VornGameCore::SubsystemRegistration();
  Service::Instance();
  Waiter& w = MakeWaiter();
  Step(1);
  w.SetEnabled(false);
  w.SetEnabled(true);
  FinishStartUp();
  Step(5);
  EXPECT_EQ(w.enables, 1);
  EXPECT_EQ(w.disables, 0);
}

}  // namespace
}  // namespace vorn
