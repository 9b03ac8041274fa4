// Tests of the singleton base and the singleton root.
#include <gtest/gtest.h>

#include "core/foundation/VornRootForSingletons.h"
#include "core/foundation/VornSingleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Follows singletons through creation, placement under a shared root, destruction, application
// quit and waiting. The two types share no state with each other, but each keeps static state that
// outlives a test, so the fixture resets both and loads an empty scene first. Where destruction
// matters, a Step comes between Destroy and the checks, because the flag and the live count are
// read after the frame that removes the object.
class Alpha : public VornSingleton<Alpha> {
 public:
  // This text becomes part of the created object's name and of the warning for a read after the
  // end, so the expected strings below depend on it.
  static constexpr std::string_view FullName = "Vorn.Tests.Alpha";
};

class Beta : public VornSingleton<Beta> {
 public:
  static constexpr std::string_view FullName = "Vorn.Tests.Beta";
};

class VornSingletonTest : public testing::FrameworkTestWorld {
 protected:
  VornSingletonTest() {
    // The reset must come before any read: a quitting flag left by an earlier test would make
    // Instance return null here.
    Alpha::ResetForTests();
    Beta::ResetForTests();
    engine::SceneRegistry::Register("SingletonScene", "Scenes/", [](engine::Scene) {});
    engine::SceneManager::LoadScene("SingletonScene");
  }
};

TEST_F(VornSingletonTest, FirstReadCreatesANamedTopLevelObjectAndLaterReadsReuseIt) {
  Alpha* first = Alpha::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().Name(), "[VOrn] Vorn.Tests.Alpha");
  EXPECT_EQ(first->transform().Parent(), nullptr);
  EXPECT_EQ(first->gameObject().scene(), engine::SceneManager::GetActiveScene());
  // Creation by a plain read leaves the object at top level and makes no root, unlike
  // InstantiateSingleton with true.
  EXPECT_FALSE(VornRootForSingletons::HasInstance());
  EXPECT_EQ(Alpha::Instance(), first);
  EXPECT_EQ(world->FindObjectsOfType<Alpha>().size(), 1u);
  EXPECT_TRUE(Alpha::HasInstance());
}

TEST_F(VornSingletonTest, InstantiateUnderRootCreatesTheRootFirst) {
  Alpha::InstantiateSingleton(true);
  ASSERT_TRUE(VornRootForSingletons::HasInstance());
  engine::Transform* root = VornRootForSingletons::Instance();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject().Name(), "[VOrn] Singletons");
  EXPECT_EQ(Alpha::Instance()->transform().Parent(), root);
  EXPECT_EQ(Alpha::Instance()->gameObject().Name(), "[VOrn] Vorn.Tests.Alpha");
}

TEST_F(VornSingletonTest, InstantiateWithALiveInstanceLeavesItAlone) {
  engine::GameObject& placed = engine::GameObject::Create("Placed");
  Alpha& alpha = placed.AddComponent<Alpha>();
  // With a live instance the request for the root has no effect: the object is neither moved nor
  // renamed, and no root appears.
  Alpha::InstantiateSingleton(true);
  EXPECT_EQ(Alpha::Instance(), &alpha);
  EXPECT_EQ(alpha.transform().Parent(), nullptr);
  EXPECT_EQ(placed.Name(), "Placed");
  EXPECT_FALSE(VornRootForSingletons::HasInstance());
}

TEST_F(VornSingletonTest, DestroyingTheExtraInstanceClearsTheSlotAndTheNextReadFindsTheFirst) {
  engine::GameObject& a = engine::GameObject::Create("A");
  Alpha& first = a.AddComponent<Alpha>();
  engine::GameObject& b = engine::GameObject::Create("B");
  b.AddComponent<Alpha>();
  // A second component does not take over: the read still gives the first one.
  EXPECT_EQ(Alpha::Instance(), &first);
  engine::Destroy(b);
  Step();
  // The slot is cleared even though the destroyed object was not the one it held. The next read
  // then returns the surviving instance instead of creating another.
  EXPECT_TRUE(Alpha::IsDestroyed());
  EXPECT_EQ(Alpha::Instance(), &first);
  EXPECT_EQ(world->FindObjectsOfType<Alpha>().size(), 1u);
}

TEST_F(VornSingletonTest, LiveCountRisesWithEveryEnableSoADestroyLeavesTheFlagClear) {
  Alpha* alpha = Alpha::Instance();
  alpha->SetEnabled(false);
  alpha->SetEnabled(true);
  // Creation counts one and switching on again counts a second, while switching off takes nothing
  // away. The destroy below subtracts one, which leaves 1 rather than 0, so the quitting flag is
  // not set.
  EXPECT_EQ(Alpha::LiveCount(), 2);
  engine::Destroy(alpha->gameObject());
  Step();
  EXPECT_EQ(Alpha::LiveCount(), 1);
  // The flag stays clear, so the next read creates a new instance.
  EXPECT_NE(Alpha::Instance(), nullptr);
}

TEST_F(VornSingletonTest, DestroyingTheOnlyInstanceSetsTheQuittingFlag) {
  // Here the count goes from 1 to 0, which sets the flag: reads then return null with a warning
  // and create nothing.
  engine::Destroy(Alpha::Instance()->gameObject());
  Step();
  EXPECT_FALSE(Alpha::HasInstance());
  engine::ScopedLogCapture capture;
  EXPECT_EQ(Alpha::Instance(), nullptr);
  // The Russian text says that the application is closing, and the type's full name follows it
  // without a space.
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Warning, "Приложение закрывается!Vorn.Tests.Alpha"));
}

TEST_F(VornSingletonTest, AfterApplicationQuitEveryReadWarnsAndCreatesNothing) {
  Alpha::Instance();
  Beta::Instance();
  world->Shutdown();
  EXPECT_FALSE(Alpha::HasInstance());
  EXPECT_FALSE(Beta::HasInstance());
  engine::ScopedLogCapture capture;
  EXPECT_EQ(Alpha::Instance(), nullptr);
  // The repeated read shows that the warning is given per read and not just once per type.
  EXPECT_EQ(Alpha::Instance(), nullptr);
  EXPECT_EQ(capture->Count(engine::LogLevel::Warning), 2);
}

TEST_F(VornSingletonTest, WaitInstanceCompletesAtOnceOrPollsEveryTenFrames) {
  Alpha::Instance();
  auto ready = Alpha::WaitInstance();
  EXPECT_TRUE(ready.IsCompleted());

  auto waiting = Beta::WaitInstance();
  // Beta appears after frame 3, but the wait looks again only at its tenth frame. After 3 + 6 = 9
  // frames it is still pending, and one more completes it.
  Step(3);
  Beta::Instance();
  EXPECT_FALSE(waiting.IsCompleted());
  Step(6);
  EXPECT_FALSE(waiting.IsCompleted());
  Step(1);
  EXPECT_TRUE(waiting.IsCompleted());
}

}  // namespace
}  // namespace vorn
