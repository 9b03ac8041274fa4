// Component routines: instruction timing, nesting, and stopping by deactivation or destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks in which frame a coroutine's steps run and what ends a routine early. StartCoroutine runs
// a body up to its first suspension, and Step then advances the frames in which the runner resumes
// it. The world moves 0.02 s per frame, so waits in seconds turn into exact frame counts. The
// bodies report through references to a log or to counters in the test, which must therefore
// outlive the routine.
class Host : public Behaviour {};

class RoutineTest : public testing::TestWorld {
 protected:
  RoutineTest() : TestWorld(0.02f) {}  // one fixed step per frame
  Host& MakeHost() { return GameObject::Create("Host").AddComponent<Host>(); }
  std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>& log, YieldInstruction wait) {
  log.push_back("first@" + std::to_string(Time::FrameCount()));
  co_yield std::move(wait);
  log.push_back("second@" + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndEachInstructionResumesWhenItSays) {
  struct Case {
    const char* name;
    YieldInstruction wait;
    // Steps to take after the start. A negative value marks a wait that never suspends, so both
    // log entries exist when StartCoroutine returns.
    int framesToStep;
    std::string expectedSecond;
  };
  // For 0.099 s, four frames give only 0.08 s and the fifth gives 0.10 s, so a routine started in
  // frame 1 goes on in frame 6.
  const std::vector<Case> cases = {
      {"next frame", NextFrame{}, 1, "second@2"},
      {"end of frame", WaitForEndOfFrame{}, 0, "second@1"},
      {"fixed update", WaitForFixedUpdate{}, 1, "second@2"},
      {"seconds 0 still waits a frame", WaitForSeconds{0}, 1, "second@2"},
      {"seconds just under 0.1 at 0.02 per frame", WaitForSeconds{0.099f}, 5, "second@6"},
      {"until already true continues inside the start call", WaitUntil{[] { return true; }}, -1, "second@1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world restarts the frame count, which lets each row expect its first entry in frame 1.
    world = std::make_unique<World>(WorldOptions{.fixedFrameTime = 0.02f});
    log.clear();
    Host& host = MakeHost();
    Step();  // the routine starts between frames 1 and 2, so frame 1 is its start frame
    Routine r = Steps(log, c.wait);
    host.StartCoroutine(std::move(r));
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[0], "first@1");
    if (c.framesToStep < 0) {
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[1], c.expectedSecond);
      continue;
    }
    ASSERT_EQ(log.size(), 1u);
    if (std::holds_alternative<WaitForEndOfFrame>(c.wait)) {
      // The end-of-frame point of frame 1 has passed; the next one is frame 2's.
      Step();
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[1], "second@2");
      continue;
    }
    // An early resume ends this loop, and the frame number inside the second entry then differs
    // from the expected text.
    for (int i = 0; i < c.framesToStep && log.size() < 2; ++i) {
      EXPECT_EQ(log.size(), 1u) << "resumed too early at frame " << Time::FrameCount();
      Step();
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], c.expectedSecond);
  }
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner-a");
  co_yield nullptr;
  log.push_back("inner-b");
}

Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer-a");
  co_yield Inner(log);
  log.push_back("outer-b");
}

// One step is enough for both last entries: the outer routine goes on in the same frame in which
// the inner one ends, without a further frame of waiting.
TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Host& host = MakeHost();
  host.StartCoroutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer-a", "inner-a"}));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"outer-a", "inner-a", "inner-b", "outer-b"}));
}

// Counts once inside the start call and once per resumed frame, so after n frames of running the
// counter reads n + 1.
Routine Forever(int& count) {
  for (;;) {
    ++count;
    co_yield nullptr;
  }
}

// After the first step all three counters are 2. The deactivated host stays there, the destroyed
// one gets one more frame, and the disabled one runs through all of the 3 + 2 further frames to
// reach 7.
TEST_F(RoutineTest, DeactivationAndDestroyStopRoutinesButDisablingTheBehaviourDoesNot) {
  int a = 0, b = 0, c = 0;
  Host& ha = MakeHost();
  Host& hb = MakeHost();
  Host& hc = MakeHost();
  ha.StartCoroutine(Forever(a));
  hb.StartCoroutine(Forever(b));
  hc.StartCoroutine(Forever(c));
  Step();
  ha.gameObject().SetActive(false);
  Destroy(hb.gameObject());
  hc.SetEnabled(false);
  Step(3);
  ha.gameObject().SetActive(true);
  Step(2);
  EXPECT_EQ(a, 2);  // stopped for good: reactivation does not resume it
  EXPECT_EQ(b, 3);  // ran in the frame of the deferred destroy, then stopped
  EXPECT_EQ(c, 7);
}

Routine DeactivatesItsOwner(Host& host, int& after) {
  co_yield nullptr;
  host.gameObject().SetActive(false);
  ++after;  // the current step finishes
  co_yield nullptr;
  ++after;  // never reached
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnerEndsAfterThatStep) {
  int after = 0;
  Host& host = MakeHost();
  host.StartCoroutine(DeactivatesItsOwner(host, after));
  Step(4);
  EXPECT_EQ(after, 1);
  // The runner must also drop the routine, not merely stop resuming it.
  EXPECT_EQ(world->Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopOneKeepsTheOthersAndStartingOnAnInactiveObjectFails) {
  int a = 0, b = 0;
  Host& host = MakeHost();
  Coroutine ca = host.StartCoroutine(Forever(a));
  host.StartCoroutine(Forever(b));
  // Routine a has run only its first step, inside the start call, so its counter stays at 1 while
  // b goes on to 3.
  host.StopCoroutine(ca);
  Step(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  host.StopAllCoroutines();
  Step();
  EXPECT_EQ(b, 3);

  ScopedLogCapture capture;
  host.gameObject().SetActive(false);
  int c = 0;
  // A refused start still returns a handle. The body never runs, not even its first step, and the
  // handle already reads as done.
  Coroutine cc = host.StartCoroutine(Forever(c));
  EXPECT_EQ(c, 0);
  EXPECT_TRUE(cc.IsDone());
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "inactive"));
}

Routine Throws(int& steps) {
  ++steps;
  co_yield nullptr;
  throw std::runtime_error("boom");
}

// The throw comes on the first resume, in frame 1. Step must not pass it on, and the second
// routine keeps its full count of 1 + 3 = 4.
TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
  ScopedLogCapture capture;
  int steps = 0, other = 0;
  Host& host = MakeHost();
  host.StartCoroutine(Throws(steps));
  host.StartCoroutine(Forever(other));
  Step(3);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(other, 4);
  EXPECT_TRUE(capture->Contains(LogLevel::Exception, "boom"));
}

}  // namespace
}  // namespace engine
