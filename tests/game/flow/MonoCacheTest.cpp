// Tests of the update dispatch: the driver calls registered objects' per-frame and
// physics-step operations in enable order, and the index walk's behaviour when objects
// enable, disable or throw during it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/flow/GlobalUpdate.h"
#include "game/flow/MonoCache.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Records its calls in a shared journal and runs an optional action inside GlobalUpdate.
class Probe : public MonoCache {
 public:
  // Both journals are references to the fixture's vectors and are shared by its probes, so the
  // order of the labels is the order of the calls across objects.
  Probe(std::string label, std::vector<std::string>& journal, std::vector<std::string>& fixedJournal)
      : _label(std::move(label)), _journal(journal), _fixedJournal(fixedJournal) {}
  std::function<void()> onUpdate;
  void GlobalUpdate() override {
    // The label is written before the action runs, so a probe that throws or disables itself still
    // shows up in the journal.
    _journal.push_back(_label);
    if (onUpdate) onUpdate();
  }
  void GlobalFixedUpdate() override { _fixedJournal.push_back(_label); }

 private:
  std::string _label;
  std::vector<std::string>& _journal;
  std::vector<std::string>& _fixedJournal;
};

class MonoCacheTest : public engine::testing::TestWorld {
 protected:
  // The registry is static and outlives a single test. A leftover entry would add calls and shift
  // the indices these tests depend on, so the assertion stops the test before its body.
  void SetUp() override { ASSERT_TRUE(MonoCache::AllUpdate().empty()) << "an earlier test left objects registered"; }

  Probe& Make(const std::string& label) {
    // The object is active when the component is added, so it registers at once and the order of
    // Make calls is the enable order.
    return engine::GameObject::Create(label).AddComponent<Probe>(label, journal, fixedJournal);
  }
  // The driver does not count as a registered object: with one of two probes disabled, AllUpdate
  // holds a single entry although the driver exists.
  void AddDriver() { engine::GameObject::Create("Driver").AddComponent<GlobalUpdate>(); }
  std::vector<std::string> Frame() {
    journal.clear();
    Step();
    return journal;
  }

  std::vector<std::string> journal;
  std::vector<std::string> fixedJournal;
};

using Journal = std::vector<std::string>;

TEST_F(MonoCacheTest, DriverCallsEveryObjectEachFrameInEnableOrder) {
  Make("a");
  Make("b");
  AddDriver();
  EXPECT_EQ(Frame(), (Journal{"a", "b"}));
  EXPECT_EQ(Frame(), (Journal{"a", "b"}));
}

TEST_F(MonoCacheTest, DriverCallsEveryObjectEachPhysicsStepInEnableOrder) {
  Probe& a = Make("a");
  Make("b");
  AddDriver();
  // Turning a off and on again moves it behind b, so the order checked below differs from the
  // creation order.
  a.SetEnabled(false);
  a.SetEnabled(true);
  Step(30);  // half a second: 25 physics steps of 0.02 s
  // 25 steps with two probes make about 50 entries; the bound of 40 leaves room for rounding in
  // the number of steps. The even count shows that no step reached only one probe.
  ASSERT_GE(fixedJournal.size(), 40u);
  ASSERT_EQ(fixedJournal.size() % 2, 0u);
  for (std::size_t i = 0; i < fixedJournal.size(); i += 2) {
    EXPECT_EQ(fixedJournal[i], "b");
    EXPECT_EQ(fixedJournal[i + 1], "a");
  }
  EXPECT_EQ(journal.size(), 60u) << "per-frame and physics-step calls stay apart";
}

TEST_F(MonoCacheTest, ObjectsWithoutTheDriverGetNoCalls) {
  Make("a");
  EXPECT_EQ(Frame(), Journal{});
}

TEST_F(MonoCacheTest, ReEnabledObjectMovesToTheEnd) {
  Probe& a = Make("a");
  Make("b");
  AddDriver();
  a.SetEnabled(false);
  EXPECT_EQ(MonoCache::AllUpdate().size(), 1u);
  a.SetEnabled(true);
  EXPECT_EQ(Frame(), (Journal{"b", "a"}));
}

TEST_F(MonoCacheTest, SelfDisableSkipsTheFollowingEntryForThatWalkOnly) {
  Probe& a = Make("a");
  Make("b");
  Make("c");
  AddDriver();
  a.onUpdate = [&a] { a.gameObject().SetActive(false); };
  // When a removes itself at index 0, b slides into index 0 while the walk moves on to index 1,
  // which is now c. The next frame starts from 0 again and reaches b.
  EXPECT_EQ(Frame(), (Journal{"a", "c"}));
  EXPECT_EQ(Frame(), (Journal{"b", "c"}));
}

TEST_F(MonoCacheTest, RemovingAnEarlierEntryShiftsTheRestAndSkipsOne) {
  Probe& a = Make("a");
  Probe& b = Make("b");
  Make("c");
  Make("d");
  AddDriver();
  b.onUpdate = [&a] { a.SetEnabled(false); };
  // After b removes a, c sits at b's old index and the walk goes on with d.
  EXPECT_EQ(Frame(), (Journal{"a", "b", "d"}));
}

TEST_F(MonoCacheTest, ObjectDisabledByAnEarlierEntryGetsNoCall) {
  Probe& a = Make("a");
  Make("b");
  Probe& c = Make("c");
  AddDriver();
  // The removed entry lies behind the walk's position, so b keeps its index and nothing is
  // skipped.
  a.onUpdate = [&c] { c.SetEnabled(false); };
  EXPECT_EQ(Frame(), (Journal{"a", "b"}));
}

TEST_F(MonoCacheTest, ObjectEnabledDuringAWalkIsCalledInTheSameWalk) {
  Probe& a = Make("a");
  Probe& late = Make("late");
  late.SetEnabled(false);
  AddDriver();
  a.onUpdate = [&late] { late.SetEnabled(true); };
  // Enabling appends to the end, and the walk compares its index with the current length, so it
  // still reaches the new entry.
  EXPECT_EQ(Frame(), (Journal{"a", "late"}));
}

TEST_F(MonoCacheTest, DestroyRemovesTheObjectExactlyOnce) {
  Probe& a = Make("a");
  Make("b");
  AddDriver();
  engine::Destroy(a.gameObject());
  Step();
  EXPECT_EQ(MonoCache::AllUpdate().size(), 1u);
  EXPECT_EQ(Frame(), (Journal{"b"}));
}

TEST_F(MonoCacheTest, ExceptionEndsThatWalkAndTheNextStartsAgain) {
  Probe& a = Make("a");
  Make("b");
  AddDriver();
  bool thrown = false;
  a.onUpdate = [&thrown] {
    if (thrown) return;
    thrown = true;
    throw std::runtime_error("probe failure");
  };
  engine::ScopedLogCapture capture;
  // The exception must not leave Step, or Frame could not return its journal. b gets no call until
  // the next frame, when a no longer throws.
  EXPECT_EQ(Frame(), (Journal{"a"}));
  EXPECT_EQ(Frame(), (Journal{"a", "b"}));
}

}  // namespace
}  // namespace game
