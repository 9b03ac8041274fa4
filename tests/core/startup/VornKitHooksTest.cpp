// Tests of the kits' start-up hooks: one cached action each, in the right list.
#include <gtest/gtest.h>

#include "core/startup/VornAdAnalytics.h"
#include "core/startup/VornMobile.h"
#include "engine/core/StartupHooks.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Calls the kits' registration functions and looks at the static VornLoader lists they append to,
// then checks the order of hooks run through StartupHooks. The lists are static and shared, so the
// exact sizes expected here rely on each test starting with them empty and with the optional ones
// present.
class VornKitHooksTest : public testing::FrameworkTestWorld {};

TEST_F(VornKitHooksTest, EachKitAppendsItsCachedActionOnce) {
  VornMobile::SubsystemRegistration();
  VornAdAnalytics::SubsystemRegistration();
  ASSERT_EQ(VornLoader::SystemsInitializeFuncListFirstPriority->size(), 1u);
  ASSERT_EQ(VornLoader::AfterAnalyticsInitializeFuncList.size(), 1u);
  engine::ScopedLogCapture capture;
  VornLoader::SystemsInitializeFuncListFirstPriority->at(0)();
  VornLoader::AfterAnalyticsInitializeFuncList.at(0)();
  EXPECT_TRUE(capture->entries.empty());
}

TEST_F(VornKitHooksTest, AfterTheLoaderIsGoneARegistrantThatTestsFirstAppendsNothing) {
  // An empty optional is how the list looks once a loader has been destroyed. A registrant must
  // test it before appending, since dereferencing an empty optional is undefined behaviour, and
  // must not create the list anew.
  VornLoader::SystemsInitializeFuncListFirstPriority.reset();
  VornMobile::SubsystemRegistration();
  EXPECT_FALSE(VornLoader::SystemsInitializeFuncListFirstPriority.has_value());
}

TEST_F(VornKitHooksTest, RegistrantsOfOnePhaseKeepTheEnginesOrder) {
  engine::StartupHooks::Clear();
  std::vector<int> order;
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "a", [&] {
    VornLoader::SystemsInitializeFuncListFirstPriority->push_back([&] { order.push_back(1); });
  });
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "b", [&] {
    VornLoader::SystemsInitializeFuncListFirstPriority->push_back([&] { order.push_back(2); });
  });
  engine::StartupHooks::Run(engine::StartupPhase::SubsystemRegistration);
  for (const auto& action : *VornLoader::SystemsInitializeFuncListFirstPriority) action();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // The two hooks capture this test's local vector by reference, so they must not stay in the
  // shared table after it.
  engine::StartupHooks::Clear();
}

}  // namespace
}  // namespace vorn
