// Tests of the managed update loop: registration, compaction tables, growth, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/foundation/VornMonoBehavior.h"
#include "core/foundation/VornMonoTestUpdate.h"
#include "core/foundation/VornUpdateLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Drives VornUpdateLoop with small behaviours that count, throw or disable a neighbour, then
// checks who holds which slot and who was called. Creating a behaviour registers it at once, while
// a disabled one gives up its slot only when the queue is compacted. Tests that step frames create
// the loop singleton first; the compaction table and growth tests use the static queue directly.
class Throwing : public VornMonoBehavior<Throwing>, public IVornMonoBehaviorUpdate {
 public:
  void VornUpdate() override { throw std::runtime_error("update failed"); }
};

// Disables another behaviour from inside its own call.
class Disabler : public VornMonoBehavior<Disabler>, public IVornMonoBehaviorUpdate {
 public:
  engine::Behaviour* target = nullptr;
  void VornUpdate() override {
    if (target != nullptr) target->SetEnabled(false);
  }
};

class VornUpdateLoopTest : public testing::FrameworkTestWorld {
 protected:
  // The behaviour is in the queue when this returns, with no frame stepped, so creation order is
  // slot order until a compaction moves entries.
  VornMonoTestUpdate& Make(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<VornMonoTestUpdate>();
  }
  std::vector<IVornMonoBehaviorUpdate*> Entries() const {
    std::vector<IVornMonoBehaviorUpdate*> out;
    for (int i = 0; i < VornUpdateLoop::Count(); ++i) out.push_back(VornUpdateLoop::EntryAt(i));
    return out;
  }
};

// A freed slot takes the last live entry instead of shifting the rest, so order is not kept. With
// A and C of A to D disabled, D moves into slot 0, B stays in slot 1 and C is dropped, which gives
// {3, 1}.
TEST_F(VornUpdateLoopTest, CompactionFillsFreedSlotsFromTheEnd) {
  struct Case {
    const char* name;
    std::vector<bool> enabled;  // after set-up, per entry A, B, C, D
    std::vector<int> expected;  // indices of the entries left, in slot order
  };
  const Case cases[] = {
      {"one enabled then disabled", {false}, {}},
      {"A B enabled, C disabled", {true, true, false}, {0, 1}},
      {"A disabled, B C enabled", {false, true, true}, {2, 1}},
      {"A B enabled, C D disabled", {true, true, false, false}, {0, 1}},
      {"A C disabled, B D enabled", {false, true, false, true}, {3, 1}},
  };
  for (const Case& c : cases) {
    // Behaviours of earlier cases are not destroyed here, so their entries would otherwise show up
    // in this case's slots.
    VornUpdateLoop::ResetQueueForTests();
    std::vector<VornMonoTestUpdate*> made;
    for (size_t i = 0; i < c.enabled.size(); ++i) made.push_back(&Make(std::string(1, char('A' + i))));
    for (size_t i = 0; i < c.enabled.size(); ++i)
      if (!c.enabled[i]) made[i]->SetEnabled(false);
    VornUpdateLoop::PrepareQueue();
    std::vector<IVornMonoBehaviorUpdate*> expected;
    for (int index : c.expected) expected.push_back(made[static_cast<size_t>(index)]);
    EXPECT_EQ(Entries(), expected) << c.name;
    EXPECT_EQ(VornUpdateLoop::PendingRemovals(), 0) << c.name;
  }
}

TEST_F(VornUpdateLoopTest, TheLoopCallsEveryEnabledEntryOncePerFrame) {
  VornUpdateLoop::InstantiateSingleton(true);
  VornMonoTestUpdate& a = Make("A");
  VornMonoTestUpdate& b = Make("B");
  Step(3);
  EXPECT_EQ(a.i, 3);
  EXPECT_EQ(b.i, 3);
  b.SetEnabled(false);
  Step(2);
  EXPECT_EQ(b.i, 3);
  EXPECT_EQ(VornUpdateLoop::Count(), 1);
  EXPECT_EQ(VornUpdateLoop::PendingRemovals(), 0);
}

// Enabling takes back the pending removal instead of adding a second slot. The last part disables
// once more to show that a real removal still works after a cancelled one.
TEST_F(VornUpdateLoopTest, EnablingAgainBeforeTheCompactionKeepsOneSlotAndLogsNothing) {
  VornUpdateLoop::InstantiateSingleton(true);
  VornMonoTestUpdate& a = Make("A");
  engine::ScopedLogCapture capture;
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_EQ(VornUpdateLoop::Count(), 1);
  EXPECT_EQ(VornUpdateLoop::PendingRemovals(), 0);
  Step(2);
  EXPECT_EQ(a.i, 2);
  EXPECT_EQ(capture->Count(engine::LogLevel::Error), 0);
  a.SetEnabled(false);
  Step();
  EXPECT_EQ(VornUpdateLoop::Count(), 0);
  EXPECT_EQ(VornUpdateLoop::PendingRemovals(), 0);
}

// The disabler is created first, so it sits in slot 0 and runs before its target in slot 1. By the
// end of the same step the target has been called once and is out of the queue.
TEST_F(VornUpdateLoopTest, AnEntryDisabledDuringThePassIsStillCalledInThatPass) {
  VornUpdateLoop::InstantiateSingleton(true);
  auto& disabler = engine::GameObject::Create("D").AddComponent<Disabler>();
  VornMonoTestUpdate& later = Make("Later");
  disabler.target = &later;
  Step();
  EXPECT_EQ(later.i, 1);
  EXPECT_EQ(VornUpdateLoop::Count(), 1);
  EXPECT_EQ(VornUpdateLoop::PendingRemovals(), 0);
}

// The throwing entry holds the slot before After, so an exception that ended the pass would leave
// after.i at 0.
TEST_F(VornUpdateLoopTest, ThrowingEntryIsLoggedAndTheOthersStillRun) {
  VornUpdateLoop::InstantiateSingleton(true);
  engine::GameObject::Create("T").AddComponent<Throwing>();
  VornMonoTestUpdate& after = Make("After");
  engine::ScopedLogCapture capture;
  Step();
  EXPECT_EQ(after.i, 1);
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Exception, "update failed"));
}

// Growth comes as the count reaches the capacity, not when it would pass it: 127 entries leave 128
// slots, and the 128th already brings 256.
TEST_F(VornUpdateLoopTest, The128thEntryDoublesTheSlotsAndKeepsIndices) {
  std::vector<VornMonoTestUpdate*> made;
  for (int i = 0; i < 127; ++i) made.push_back(&Make("E"));
  EXPECT_EQ(VornUpdateLoop::Capacity(), 128);
  made.push_back(&Make("E"));
  EXPECT_EQ(VornUpdateLoop::Capacity(), 256);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(VornUpdateLoop::EntryAt(i), made[static_cast<size_t>(i)]);
}

TEST_F(VornUpdateLoopTest, ADestroyedEntryIsTakenOutWithoutBeingTouched) {
  VornUpdateLoop::InstantiateSingleton(true);
  VornMonoTestUpdate& a = Make("A");
  VornMonoTestUpdate& b = Make("B");
  engine::Destroy(a.gameObject());
  Step(3);
  EXPECT_EQ(Entries(), std::vector<IVornMonoBehaviorUpdate*>{&b});
  EXPECT_EQ(b.i, 3);
}

}  // namespace
}  // namespace vorn
