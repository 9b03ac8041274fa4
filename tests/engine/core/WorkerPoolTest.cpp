// The worker pool behind task hops: progress with a single thread, the idle wait, failures
// and shutdown.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"

namespace engine {
namespace {

TEST(WorkerPoolTest, OneThreadRunsWorkQueuedByWorkAndWaitIdleWaitsForAllOfIt) {
  WorkerPool pool(1);
  std::mutex m;
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  auto note = [&](int id) {
    // The pause keeps action 1 busy while the test thread queues action 2, so 2 lands ahead of 3,
    // which is queued only once note(1) returns. Without it the expected order 1, 2, 3, 4 would
    // depend on a race.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard lock(m);
    ran.push_back(id);
    threads.push_back(std::this_thread::get_id());
  };
  pool.Run([&] {
    note(1);
    pool.Run([&] {
      note(3);
      pool.Run([&] { note(4); });
    });
  });
  pool.Run([&] { note(2); });
  pool.WaitIdle();
  std::lock_guard lock(m);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(pool.ThreadCount(), 1);
  for (std::thread::id id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(WorkerPoolTest, AThrowingActionIsLoggedAndThePoolGoesOn) {
  ScopedLogCapture capture;
  WorkerPool pool(1);
  bool after = false;
  pool.Run([] { throw std::runtime_error("worker failed"); });
  // With a single thread, this action can run only if that thread outlives the exception thrown
  // before it.
  pool.Run([&] { after = true; });
  pool.WaitIdle();
  EXPECT_TRUE(after);
  EXPECT_TRUE(capture->Contains(LogLevel::Exception, "worker failed"));
}

TEST(WorkerPoolTest, WaitingForItsOwnPoolOnAWorkerIsRefusedInsteadOfHanging) {
  WorkerPool pool(2);
  bool refused = false;
  pool.Run([&] {
    try {
      // The calling action is itself unfinished work, so an idle wait here could never end, even
      // with a second thread free.
      pool.WaitIdle();
    } catch (const std::logic_error&) {
      refused = true;
    }
  });
  pool.WaitIdle();
  EXPECT_TRUE(refused);
}

TEST(WorkerPoolTest, DestroyingThePoolRunsWhatIsStillQueued) {
  // Declared outside the pool's scope because actions still write to it while the pool is being
  // destroyed.
  int ran = 0;
  {
    WorkerPool pool(1);
    for (int i = 0; i < 5; ++i) {
      pool.Run([&ran] {
        // Five actions of at least 2 ms each make it likely that some are still queued when the
        // destructor starts.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++ran;
      });
    }
  }
  EXPECT_EQ(ran, 5);
}

}  // namespace
}  // namespace engine
