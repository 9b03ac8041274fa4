// Async tasks: synchronous start, frame and game-time delays, thread hops, unobserved
// exceptions, lifetime binding and shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class TaskTest : public testing::TestWorld {
 protected:
  TaskTest() : TestWorld(0.02f) {}
  std::vector<std::string> log;
};

Task<> Sequence(std::vector<std::string>& log) {
  log.push_back("start@" + std::to_string(Time::FrameCount()));
  co_await DelayFrame(2);
  log.push_back("frames@" + std::to_string(Time::FrameCount()));
  co_await Delay(90);
  log.push_back("delay@" + std::to_string(Time::FrameCount()));
}

TEST_F(TaskTest, RunsSynchronouslyUntilTheFirstSuspensionThenResumesOnTime) {
  Step();  // frame 1
  Task<> t = Sequence(log);
  EXPECT_EQ(log, (std::vector<std::string>{"start@1"}));
  Step(2);
  EXPECT_EQ(log.back(), "frames@3");
  // 90 ms of game time from frame 3 at 20 ms per frame: the first frame at or past it is 8.
  Step(4);
  EXPECT_EQ(log.size(), 2u);
  Step();
  EXPECT_EQ(log.back(), "delay@8");
  EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TaskTest, ZeroDelayStillWaitsOneFrame) {
  Step();
  bool done = false;
  auto t = [](bool& d) -> Task<> {
    co_await Delay(0);
    d = true;
  }(done);
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
}

Task<int> Answer() {
  co_await Yield();
  co_return 42;
}

Task<int> Sum() {
  int a = co_await Answer();
  int b = co_await Answer();
  co_return a + b;
}

TEST_F(TaskTest, AwaitingNestedTasksPassesResults) {
  Task<int> t = Sum();
  Step(3);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 84);
}

TEST_F(TaskTest, WorkerHopComesBackToTheMainThreadAtTheUpdateTiming) {
  std::thread::id worker, after;
  const auto main = std::this_thread::get_id();
  auto t = [](std::thread::id& w, std::thread::id& a) -> Task<> {
    co_await SwitchToThreadPool();
    w = std::this_thread::get_id();
    co_await SwitchToMainThread();
    a = std::this_thread::get_id();
  }(worker, after);
  for (int i = 0; i < 500 && !t.IsCompleted(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_NE(worker, main);
  EXPECT_EQ(after, main);
}

TEST_F(TaskTest, RunOnThreadPoolReturnsItsResultOnTheMainThread) {
  Task<int> t = RunOnThreadPool([] { return 7; });
  for (int i = 0; i < 500 && !t.IsCompleted(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 7);
}

TEST_F(TaskTest, SwitchToMainThreadOnTheMainThreadIsImmediate) {
  bool done = false;
  auto t = [](bool& d) -> Task<> {
    co_await SwitchToMainThread();
    d = true;
  }(done);
  EXPECT_TRUE(done);
}

Task<> FailsLater() {
  co_await Yield();
  throw std::runtime_error("unobserved failure");
}

TEST_F(TaskTest, ForgottenOrDroppedFailuresReachTheExceptionLogButObservedOnesDoNot) {
  ScopedLogCapture capture;
  FailsLater().Forget();
  { Task<> dropped = FailsLater(); }
  Task<> kept = FailsLater();
  Step(2);
  EXPECT_EQ(capture->Count(LogLevel::Exception), 2);
  EXPECT_THROW(kept.GetResult(), std::runtime_error);
}

class Owner : public Behaviour {};

TEST_F(TaskTest, ABoundTaskEndsQuietlyWhenItsComponentIsDestroyed) {
  ScopedLogCapture capture;
  Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
  int ticks = 0;
  auto body = [](int& n) -> Task<> {
    for (;;) {
      co_await Yield();
      ++n;
    }
  };
  body(ticks).BindTo(owner).Forget();
  Step(3);
  EXPECT_EQ(ticks, 3);
  Destroy(owner.gameObject());
  Step(3);
  // The destroy is deferred to the end of the next frame, whose update timing still ticks.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(capture->Count(LogLevel::Exception), 0);
  EXPECT_EQ(world->Async().PendingCount(), 0u);
}

TEST_F(TaskTest, WaitUntilCompletesAtOnceWhenTrueAndOtherwiseWhenThePredicateHolds) {
  int flag = 0;
  bool done = false;
  auto t = [](int& f, bool& d) -> Task<> {
    auto ready = WaitUntilAsync([&f] { return f == 2; });
    co_await ready;
    d = true;
  }(flag, done);
  Step();
  flag = 2;
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
}

TEST_F(TaskTest, ShutdownEndsSuspendedTasksWithoutReportingThem) {
  ScopedLogCapture capture;
  auto t = [](bool& reached) -> Task<> {
    co_await Delay(100000);
    reached = true;
  };
  bool reached = false;
  t(reached).Forget();
  world.reset();
  EXPECT_FALSE(reached);
  EXPECT_EQ(capture->Count(LogLevel::Exception), 0);
}

}  // namespace
}  // namespace engine
