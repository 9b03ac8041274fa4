// Tests of the game core: the start-up hierarchy, the core state and its one-way moves.
#include <gtest/gtest.h>

#include "core/foundation/VornCoroutineQueue.h"
#include "core/foundation/VornCoroutines.h"
#include "core/foundation/VornMainThreadDispatcherPlayMode.h"
#include "core/foundation/VornRootForSingletons.h"
#include "core/foundation/VornUpdateLoop.h"
#include "core/settings/VornGameSettings.h"
#include "core/startup/VornGameCore.h"
#include "tests/core/startup/StartupBoot.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Boots a test world through BootFramework and checks what start-up leaves behind: the core
// object, the singleton root with its children, and the core state. The state moves one way, from
// Starting to LoadedWaitSystems during the boot and to LoadedAllSystems when SetLoadedAllSystems
// is called. Tests that need the state before a boot call SubsystemRegistration themselves or ask
// for the core without booting. Checks placed before the first Step see the world just as the boot
// call left it.
class VornGameCoreTest : public testing::FrameworkTestWorld {};

TEST_F(VornGameCoreTest, StartUpBuildsThePersistentCoreAndTheRootWithItsSingletons) {
  testing::BootFramework();
  ASSERT_NE(VornGameCore::Instance(), nullptr);
  engine::GameObject& core = VornGameCore::Instance()->gameObject();
  EXPECT_EQ(core.Name(), "[Vorn] GameCore");
  EXPECT_EQ(core.hideFlags(), engine::HideFlags::DontSave);
  engine::Transform* root = VornRootForSingletons::Instance();
  ASSERT_NE(root, nullptr);
  std::vector<std::string> children;
  for (int i = 0; i < root->ChildCount(); ++i) children.push_back(root->GetChild(i).gameObject().Name());
  // The whole vectors are compared, so a changed creation order or an extra singleton fails as
  // surely as a missing one. The prefix is spelled "[VOrn]" here, unlike "[Vorn]" on the core
  // object.
  const std::vector<std::string> expected = {
      "[VOrn] Vorn.Framework.VornMainThreadDispatcherPlayMode", "[VOrn] Vorn.Framework.VornUpdateLoop",
      "[VOrn] Vorn.Framework.VornCoroutines", "[VOrn] Vorn.Framework.VornCoroutineQueue",
      "[VOrn] Vorn.Framework.VornGameSettings"};
  EXPECT_EQ(children, expected);
  EXPECT_EQ(VornGameCore::State(), CoreState::LoadedWaitSystems);
}

TEST_F(VornGameCoreTest, TheCoreAndRootSurviveTheFirstScenesUnload) {
  testing::BootFramework();
  // Both references are taken before the scene change, so the checks at the end are about these
  // same two objects and not about whatever Instance() would return by then.
  engine::Ref<VornGameCore> core(VornGameCore::Instance());
  engine::Ref<engine::Transform> root(VornRootForSingletons::Instance());
  engine::SceneRegistry::Register("Other", "Scenes/", [](engine::Scene) {});
  engine::SceneManager::LoadScene("Other", engine::LoadSceneMode::Single);
  Step();
  EXPECT_TRUE(core);
  EXPECT_TRUE(root);
}

TEST_F(VornGameCoreTest, ALaterSceneLoadDoesNotRunTheFirstSceneWorkAgain) {
  testing::BootFramework();
  Step();
  engine::Ref<VornCoroutines> runner(VornCoroutines::Instance());
  engine::SceneRegistry::Register("Later", "Scenes/", [](engine::Scene) {});
  engine::SceneManager::LoadSceneAsync("Later");
  Step(2);
  EXPECT_EQ(world->FindObjectsOfType<VornCoroutines>().size(), 1u);
  // Copies are counted because a lookup by name would not show a duplicate. Had the later load
  // repeated the first-scene work, the count would be 2.
  int splashCopies = 0;
  for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
    splashCopies += engine::SceneManager::GetSceneAt(i).Name() == VornGameSettingsSo::SplashScreenSceneName;
  EXPECT_EQ(splashCopies, 1);
}

TEST_F(VornGameCoreTest, SetLoadedAllSystemsMovesOnlyFromLoadedWaitSystems) {
  testing::BootFramework();
  EXPECT_EQ(VornGameCore::State(), CoreState::LoadedWaitSystems);
  VornGameCore::SetLoadedAllSystems();
  EXPECT_EQ(VornGameCore::State(), CoreState::LoadedAllSystems);
  // The state has already left LoadedWaitSystems, so this repeated call has to change nothing.
  VornGameCore::SetLoadedAllSystems();
  EXPECT_EQ(VornGameCore::State(), CoreState::LoadedAllSystems);
}

TEST_F(VornGameCoreTest, SetLoadedAllSystemsCannotSkipTheWaitState) {
  // Registration without a boot leaves the core in Starting, from where SetLoadedAllSystems has no
  // move to make.
  VornGameCore::SubsystemRegistration();
  EXPECT_EQ(VornGameCore::State(), CoreState::Starting);
  VornGameCore::SetLoadedAllSystems();
  EXPECT_EQ(VornGameCore::State(), CoreState::Starting);
}

TEST_F(VornGameCoreTest, InstanceBeforeStartUpIsAnErrorLineAndNull) {
  engine::ScopedLogCapture capture;
  EXPECT_EQ(VornGameCore::Instance(), nullptr);
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Error, "VornGameCore Instance null"));
}

TEST_F(VornGameCoreTest, EditorFactsKeepTheirPlayerValues) {
  testing::BootFramework();
  EXPECT_FALSE(VornGameCore::isEditorStart);
  EXPECT_TRUE(VornGameCore::ActiveSceneNameInEditor.empty());
  EXPECT_TRUE(VornGameCore::AdditionalScenesInEditor.empty());
#ifdef NDEBUG
  EXPECT_FALSE(VornGameCore::isDebugBuild);
#else
  EXPECT_TRUE(VornGameCore::isDebugBuild);
#endif
}

TEST_F(VornGameCoreTest, WaitLoadAllCompletesOnceAllSystemsAreLoaded) {
  testing::BootFramework();
  auto wait = VornGameCore::WaitLoadAll();
  // This frame gives the wait a chance to finish too early, while the state is still
  // LoadedWaitSystems. After the state changes, another frame is stepped before completion is
  // expected.
  Step();
  EXPECT_FALSE(wait.IsCompleted());
  VornGameCore::SetLoadedAllSystems();
  Step();
  EXPECT_TRUE(wait.IsCompleted());
}

}  // namespace
}  // namespace vorn
