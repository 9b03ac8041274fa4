// Tests of the main-thread dispatcher: drain order, re-entrant enqueue, failures, threads.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/foundation/VornMainThreadDispatcherPlayMode.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "tests/core/support/FrameworkTestWorld.h"

namespace vorn {
namespace {

// Queues work on the main-thread dispatcher, from the main thread or from workers, and lets Step
// run a frame that drains it. The fixture fetches one dispatcher for all its tests, and the last
// few also go through the static facade or a coroutine. The queued lambdas write to locals of the
// test by reference, so producers are joined and the queue is drained before those locals go away.
class VornMainThreadDispatcherTest : public testing::FrameworkTestWorld {
 protected:
  VornMainThreadDispatcherTest() { dispatcher = VornMainThreadDispatcherPlayMode::Instance(); }
  VornMainThreadDispatcherPlayMode* dispatcher = nullptr;
};

TEST_F(VornMainThreadDispatcherTest, ActionsFromSeveralThreadsRunInLockOrderOnTheMainThread) {
  std::mutex orderLock;
  std::vector<int> enqueued;
  std::vector<int> ran;
  std::atomic<bool> offMain{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 20; ++k) {
        // The id names both thread and position: thread 2 at k = 5 gives 205. With k below 100 the
        // ranges of the threads never overlap.
        const int id = t * 100 + k;
        // The enqueue order is what the dispatcher's own lock saw.
        std::lock_guard lock(orderLock);
        // Recording the id and enqueuing it share one lock. Without it another thread could
        // enqueue between the two steps, and the recorded order would differ from the
        // dispatcher's.
        enqueued.push_back(id);
        dispatcher->Enqueue([&, id] {
          if (!engine::World::IsMainThread()) offMain = true;
          ran.push_back(id);
        });
      }
    });
  }
  // Joining first makes the order list complete and ends all access to it from other threads. The
  // list of run ids needs no lock, because the drain alone appends to it.
  for (auto& t : threads) t.join();
  EXPECT_TRUE(ran.empty());
  Step();
  EXPECT_EQ(ran, enqueued);
  EXPECT_FALSE(offMain);
}

TEST_F(VornMainThreadDispatcherTest, AnActionThatEnqueuesSeesItsWorkInTheSameDrain) {
  std::vector<int> ran;
  dispatcher->Enqueue([&] {
    ran.push_back(1);
    // This action joins the queue while the drain is running and lands behind the one that pushes
    // 2, which was queued before Step. One frame therefore gives 1, 2, 3.
    dispatcher->Enqueue([&] { ran.push_back(3); });
  });
  dispatcher->Enqueue([&] { ran.push_back(2); });
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(VornMainThreadDispatcherTest, AFailingActionLeavesTheRestForTheNextFrame) {
  std::vector<int> ran;
  dispatcher->Enqueue([&] { ran.push_back(1); });
  // The throw ends this frame's drain after 1 has run, and the error goes to the log. The failed
  // action is not tried again: the next Step goes straight on to 3.
  dispatcher->Enqueue([] { throw std::runtime_error("second failed"); });
  dispatcher->Enqueue([&] { ran.push_back(3); });
  engine::ScopedLogCapture capture;
  Step();
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_TRUE(capture->Contains(engine::LogLevel::Exception, "second failed"));
  Step();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(VornMainThreadDispatcherTest, EmptyEntriesAreSkipped) {
  int ran = 0;
  dispatcher->Enqueue(std::function<void()>());
  dispatcher->Enqueue([&] { ++ran; });
  Step();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(dispatcher->ActionsCount(), 0);
}

TEST_F(VornMainThreadDispatcherTest, EnqueueAsyncFailureReachesOnlyTheAwaitable) {
  engine::ScopedLogCapture capture;
  // The exception is stored in the completion and thrown again by Result. Nothing is logged,
  // unlike a failure in a plain Enqueue.
  VornCompletion failed = dispatcher->EnqueueAsync([] { throw std::invalid_argument("bad input"); });
  Step();
  ASSERT_TRUE(failed.IsCompleted());
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW((void)failed.Result(), std::invalid_argument);
  EXPECT_EQ(capture->Count(engine::LogLevel::Exception), 0);
}

TEST_F(VornMainThreadDispatcherTest, TheFacadeIsSafeFromAnotherThreadWhileTheMainThreadCreatesObjects) {
  constexpr int kActions = 2000;
  int ran = 0;
  std::atomic<bool> go{false};
  // The producer spins until the flag is set, so that its loop overlaps the object creation below
  // and does not finish before it starts.
  std::thread producer([&] {
    while (!go) std::this_thread::yield();
    // A plain int is enough for the counter, since the increments run in the drain on the main
    // thread, after the join.
    for (int i = 0; i < kActions; ++i) QxMainThreadDispatcher::Enqueue([&ran] { ++ran; });
  });
  go = true;
  // Grows the engine's object table while the other thread enqueues.
  for (int i = 0; i < kActions; ++i) engine::GameObject::Create("Filler");
  producer.join();
  Step();
  EXPECT_EQ(ran, kActions);
}

TEST_F(VornMainThreadDispatcherTest, TheFacadeKeepsWorkFromAnotherThreadUntilADispatcherDrainsIt) {
  // From here on the fixture's dispatcher pointer is dead and must not be used. Work given to the
  // facade still waits, and the dispatcher created further down picks it up.
  world->DestroyImmediate(dispatcher->gameObject());
  bool ran = false;
  std::thread([&ran] { QxMainThreadDispatcher::Enqueue([&ran] { ran = true; }); }).join();
  Step();
  EXPECT_FALSE(ran);
  VornMainThreadDispatcherPlayMode::InstantiateSingleton(false);
  Step();
  EXPECT_TRUE(ran);
}

// The coroutine keeps references to its arguments across suspensions, so the caller's variables
// must live until the task completes. The ranOn value is 1 for the main thread, 2 for another
// thread and 0 if the action never ran.
engine::Task<bool> AwaitFromWorker(VornMainThreadDispatcherPlayMode& dispatcher, std::atomic<bool>& resumedOnMain,
                                   int& ranOn) {
  co_await engine::SwitchToThreadPool();
  const bool ok = co_await dispatcher.EnqueueAsync([&] { ranOn = engine::World::IsMainThread() ? 1 : 2; });
  resumedOnMain = engine::World::IsMainThread();
  co_return ok;
}

TEST_F(VornMainThreadDispatcherTest, EnqueueAsyncFromAWorkerCompletesOnTheMainThreadInTheDrain) {
  std::atomic<bool> resumedOnMain{false};
  int ranOn = 0;
  auto task = AwaitFromWorker(*dispatcher, resumedOnMain, ranOn);
  // How long the hop to the thread pool takes is not fixed, so the loop steps until the task
  // completes, with 200 frames as the limit that turns a hang into a failure.
  for (int i = 0; i < 200 && !task.IsCompleted(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.GetResult());
  EXPECT_EQ(ranOn, 1);
  EXPECT_TRUE(resumedOnMain);
}

}  // namespace
}  // namespace vorn
