// Tests of the routine runner facade and the routine queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/foundation/VornCoroutine.h"
#include "core/foundation/VornCoroutineQueue.h"
#include "core/foundation/VornCoroutines.h"
#include "engine/core/Time.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Hands routines and delayed actions to the runner facade and the queue, lets a test world's
// frames pass, then checks when, or whether, their code ran. The fixture creates both singletons
// before each test body. The queue tests use routines that log to the shared event list with frame
// numbers, while the others count through captured locals. Nothing is expected to run until Step
// advances the world, so each test submits its work first.
class VornCoroutineTest : public testing::FrameworkTestWorld {
 protected:
  VornCoroutineTest() {
    VornCoroutines::InstantiateSingleton(true);
    VornCoroutineQueue::InstantiateSingleton(true);
  }
  // Logs its start, waits `frames` frames, logs its end.
  engine::Routine Recorded(std::string name, int frames) {
    events.push_back(name + " start@" + std::to_string(engine::Time::FrameCount()));
    // Each co_yield gives up one frame, so a count of 2 started in frame 1 ends in frame 3; a
    // count of 0 logs both lines without a pause.
    for (int i = 0; i < frames; ++i) co_yield nullptr;
    events.push_back(name + " end@" + std::to_string(engine::Time::FrameCount()));
  }
  std::vector<std::string> events;
};

TEST_F(VornCoroutineTest, QueuedRoutinesRunOneAfterAnotherStartingAtTheEndOfTheFrame) {
  const int frame = engine::Time::FrameCount();
  VornCoroutine::AddCoroutineToQueue(Recorded("first", 2));
  VornCoroutine::AddCoroutineToQueue(Recorded("second", 1));
  EXPECT_TRUE(events.empty());
  Step(6);
  const auto at = [&](int offset) { return std::to_string(frame + offset); };
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], "first start@" + at(1));
  EXPECT_EQ(events[1], "first end@" + at(3));
  // The second begins only after the first ended.
  EXPECT_EQ(events[2].rfind("second start@", 0), 0u);
  // "second start@" is 13 characters long, so the rest of the text is the frame number.
  EXPECT_GE(std::stoi(events[2].substr(13)), frame + 3);
}

// Reaches the queue type's quitting flag the way a subclass would.
struct QueueQuitFlag : VornSingleton<VornCoroutineQueue> {
  static void Set() { SApplicationIsQuitting = true; }
};

TEST_F(VornCoroutineTest, AQuittingQueueNeverStartsItsRoutines) {
  VornCoroutineQueue* queue = VornCoroutineQueue::Instance();
  // The queue pointer is fetched before the flag is set, so the test does not depend on what
  // Instance gives while quitting.
  QueueQuitFlag::Set();
  queue->AddCoroutine(Recorded("late", 0));
  Step(5);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(queue->QueuedCount(), 1u);
}

TEST_F(VornCoroutineTest, WaitActionsRunAfterTheirWaitNeverInsideTheCall) {
  int zero = 0;
  int endOfFrame = 0;
  VornCoroutine::WaitForSeconds(0, [&] { ++zero; });
  VornCoroutine::WaitForEndOfFrame([&] { ++endOfFrame; });
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(endOfFrame, 0);
  Step();
  EXPECT_EQ(zero, 1);
  EXPECT_EQ(endOfFrame, 1);
}

TEST_F(VornCoroutineTest, RandomWaitWithEqualBoundsWaitsExactlyThatLong) {
  double ranAt = -1;
  const double start = engine::Time::CurrentTime();
  VornCoroutine::WaitForSecondsRandom(2, 2, [&] { ranAt = engine::Time::CurrentTime(); });
  // The wait is bracketed: 119 steps must fall short of two seconds and 121 must reach them. The
  // initial -1 marks an action that has not run.
  Step(119);
  EXPECT_LT(ranAt, 0);
  Step(2);
  EXPECT_NEAR(ranAt - start, 2.0, 1.0 / 30);
}

TEST_F(VornCoroutineTest, StopEndsTheRoutineStartedWithThatHandle) {
  int ran = 0;
  engine::Coroutine handle = VornCoroutine::WaitForSeconds(0.5f, [&] { ++ran; });
  VornCoroutine::Stop(handle);
  Step(60);
  EXPECT_EQ(ran, 0);
}

TEST_F(VornCoroutineTest, AnEmptyActionFailsOnlyItsOwnRoutine) {
  int ran = 0;
  engine::ScopedLogCapture capture;
  // The empty action is submitted first, so the counter also shows that its exception does not
  // stop the action after it.
  VornCoroutine::WaitForEndOfFrame(nullptr);
  VornCoroutine::WaitForEndOfFrame([&] { ++ran; });
  Step();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(capture->Count(engine::LogLevel::Exception), 1);
}

}  // namespace
}  // namespace vorn
