// Async tasks: synchronous start, frame and game-time delays, thread hops, unobserved
// exceptions, lifetime binding and shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tbb/global_control.h>

#include "engine/core/AsyncScheduler.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks when suspended tasks resume, on which thread, and how they end when their owner or the
// world goes away. A task runs inside its call up to the first suspension, and from then on Step
// drives it through the frame's update timing. Most tests use 0.02 s frames, where frame counts
// are exact even for hops to a worker; the last fixture runs without a fixed frame time. Binding a
// task to a component cancels it with that component, and the pending count and the exception log
// show whether anything was left behind.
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
  // A two-frame delay begun in frame 1 ends in frame 3, exactly where these steps stop.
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
  // The coroutine takes its state as a parameter, not as a capture. Captures live in the lambda
  // object, which is gone at the end of this statement, while the suspended body still runs later.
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

// The second inner task starts only after the first has returned, so the two one-frame waits
// follow each other and do not overlap.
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
  // The bound turns a hop that never comes back into a failed check instead of an endless loop.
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
  // No frame has run yet, so the await must have gone straight on without suspending.
  EXPECT_TRUE(done);
}

Task<> FailsLater() {
  co_await Yield();
  throw std::runtime_error("unobserved failure");
}

// The forgotten and the dropped task run on without a handle, and their failures are logged, which
// makes two. The kept task's failure stays with its handle until GetResult throws it, so it is not
// counted.
TEST_F(TaskTest, ForgottenOrDroppedFailuresReachTheExceptionLogButObservedOnesDoNot) {
  ScopedLogCapture capture;
  FailsLater().Forget();
  { Task<> dropped = FailsLater(); }
  Task<> kept = FailsLater();
  Step(2);
  EXPECT_EQ(capture->Count(LogLevel::Exception), 2);
  EXPECT_THROW(kept.GetResult(), std::runtime_error);
}

class Owner : public Behaviour {
 public:
  int touched = 0;
  bool ready = false;
};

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
  // The endless body is suspended when its owner dies, and its wait must leave the scheduler as
  // well.
  EXPECT_EQ(world->Async().PendingCount(), 0u);
}

// An awaitable the engine knows nothing about, resumed by the test on the main thread.
struct ManualEvent {
  // Empty until a task awaits the event. The test resumes it by hand, since no scheduler knows
  // about it.
  std::coroutine_handle<> waiter;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h) { waiter = h; }
  void await_resume() const {}
};

// What a bound task's body did after its first suspension.
struct Probe {
  int continued = 0;
  int innerTicks = 0;
  ManualEvent event;
};

// The shared second half of every body in the table. Reaching it proves that the body went on
// after its first wait.
Task<> Continue(Owner& owner, Probe& probe) {
  ++probe.continued;
  ++owner.touched;  // a use after free if the owner is gone
  co_return;
}

Task<> InnerTicks(Probe& probe) {
  for (int i = 0; i < 2; ++i) {
    co_await Yield();
    ++probe.innerTicks;
  }
}

struct FirstWait {
  const char* name;
  // A plain function pointer, so the table's lambdas cannot capture anything and get the owner and
  // the probe as arguments.
  Task<> (*start)(Owner& owner, Probe& probe);
};

// Each body suspends before BindTo can run, as every bound task does.
const FirstWait kFirstWaits[] = {
    {"Yield",
     [](Owner& owner, Probe& probe) -> Task<> {
       co_await Yield();
       co_await Continue(owner, probe);
     }},
    {"DelayFrames",
     [](Owner& owner, Probe& probe) -> Task<> {
       co_await DelayFrame(3);
       co_await Continue(owner, probe);
     }},
    {"GameTimeDelay",
     [](Owner& owner, Probe& probe) -> Task<> {
       co_await Delay(40);
       co_await Continue(owner, probe);
     }},
    {"PredicateOnTheOwner",
     [](Owner& owner, Probe& probe) -> Task<> {
       // The predicate reads the owner, so it must not be polled again after the owner has been
       // destroyed.
       auto ready = WaitUntilAsync([&owner] { return owner.ready; });
       co_await ready;
       co_await Continue(owner, probe);
     }},
    {"InnerTask",
     [](Owner& owner, Probe& probe) -> Task<> {
       co_await InnerTicks(probe);
       co_await Continue(owner, probe);
     }},
    {"WorkerHop",
     [](Owner& owner, Probe& probe) -> Task<> {
       co_await SwitchToThreadPool();
       co_await SwitchToMainThread();
       co_await Continue(owner, probe);
     }},
    {"ForeignAwaitable",
     [](Owner& owner, Probe& probe) -> Task<> {
       co_await probe.event;
       co_await Continue(owner, probe);
     }},
};

struct BindingCase {
  FirstWait wait;
  bool ownerDies;
  std::string name;
};

// Pairs each wait with a living and a destroyed owner, so the 7 waits give 14 cases. The names
// become test names, which GoogleTest limits to letters, digits and underscores and requires to be
// unique.
std::vector<BindingCase> BindingCases() {
  std::vector<BindingCase> cases;
  for (const FirstWait& w : kFirstWaits) {
    cases.push_back({w, false, std::string(w.name) + "_OwnerLives"});
    cases.push_back({w, true, std::string(w.name) + "_OwnerDestroyed"});
  }
  return cases;
}

// GoogleTest finds this function by its argument type and prints the case name where it would
// otherwise dump the object's bytes.
void PrintTo(const BindingCase& c, std::ostream* out) { *out << c.name; }

class TaskBindingTest : public testing::TestWorld, public ::testing::WithParamInterface<BindingCase> {};

// The owner dies between the first suspension and the resume. The body must then end without
// touching the owner, and GetResult reports the cancellation, which is not logged as an exception.
// With a living owner the same body runs to its end exactly once.
TEST_P(TaskBindingTest, ABoundTaskEndsQuietlyWhenItsOwnerDiesInItsFirstSuspension) {
  const BindingCase& c = GetParam();
  ScopedLogCapture capture;
  Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
  Probe probe;
  Task<> task = c.wait.start(owner, probe);
  task.BindTo(owner);
  ASSERT_EQ(probe.continued, 0) << "the body must suspend first";
  if (c.ownerDies) {
    world->DestroyImmediate(owner.gameObject());
  } else {
    // Lets the predicate row complete; the other waits ignore this flag.
    owner.ready = true;
  }
  // Past every wait in the table; the owner's memory is released at the end of the first.
  Step(5);
  // Only the foreign awaitable sets a waiter. It is resumed even when the owner is gone, so the
  // stored handle must still be usable then, and the body must end there instead of going on.
  if (probe.event.waiter) probe.event.waiter.resume();
  Step();

  ASSERT_TRUE(task.IsCompleted());
  if (c.ownerDies) {
    EXPECT_EQ(probe.continued, 0);
    EXPECT_EQ(probe.innerTicks, 0) << "an inner task ends with its awaiter's owner";
    EXPECT_THROW(task.GetResult(), OperationCanceledError);
  } else {
    EXPECT_EQ(probe.continued, 1);
    EXPECT_EQ(owner.touched, 1);
    EXPECT_NO_THROW(task.GetResult());
  }
  EXPECT_EQ(capture->Count(LogLevel::Exception), 0);
  EXPECT_EQ(world->Async().PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FirstWaits, TaskBindingTest, ::testing::ValuesIn(BindingCases()),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

TEST_F(TaskTest, ATaskAwaitedByABoundTaskStopsWhenTheOwnerDiesLater) {
  Owner& owner = GameObject::Create("Owner").AddComponent<Owner>();
  int ticks = 0;
  auto forever = [](int& n) -> Task<> {
    for (;;) {
      co_await Yield();
      ++n;
    }
  };
  // This coroutine may capture because the named lambda and the one it refers to both live until
  // the end of the test.
  auto outer = [&forever](int& n) -> Task<> { co_await forever(n); };
  Task<> task = outer(ticks);
  task.BindTo(owner);
  Step(2);
  EXPECT_EQ(ticks, 2);
  // The wait that is pending belongs to the inner task, not to the bound one, so the cancellation
  // has to reach down through the await. The tick count stays at 2.
  world->DestroyImmediate(owner.gameObject());
  Step(3);
  EXPECT_EQ(ticks, 2);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), OperationCanceledError);
  EXPECT_EQ(world->Async().PendingCount(), 0u);
}

// Starts a worker hop in frame 1 from one of its hooks and records the frame it came back in.
class HopStarter : public Behaviour {
 public:
  void Update() override {
    // The frame check makes the hop start once, although the hook runs in every frame.
    if (!fromLateUpdate && Time::FrameCount() == 1) Hop().Forget();
  }
  void LateUpdate() override {
    if (fromLateUpdate && Time::FrameCount() == 1) Hop().Forget();
  }
  bool fromLateUpdate = false;
  // Stays 0 until the hop has returned, which no expected value matches.
  int backInFrame = 0;

 private:
  Task<> Hop() {
    co_await SwitchToThreadPool();
    // A slow worker: the frame count, not the machine, decides when the hop is back.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    co_await SwitchToMainThread();
    backInFrame = Time::FrameCount();
  }
};

// Update runs before the update timing, so a hop begun there is back in frame 1. LateUpdate runs
// after it, so that hop is back in frame 2. The worker sleeps longer than a frame's 20 ms, so the
// frame has to wait for it.
TEST_F(TaskTest, InAFixedFrameTimeWorldAHopIsBackAtTheFirstUpdateTimingAfterItStartedHoweverSlowTheWorker) {
  struct Case {
    bool fromLateUpdate;
    int backInFrame;
  };
  // Before the update timing: back at that same timing; after it: at the next frame's.
  const WorldOptions options = world->Options();
  for (const Case c : {Case{false, 1}, Case{true, 2}}) {
    world.reset();
    world = std::make_unique<World>(options);
    HopStarter& hop = GameObject::Create("Hop").AddComponent<HopStarter>();
    hop.fromLateUpdate = c.fromLateUpdate;
    Step(3);
    EXPECT_EQ(hop.backInFrame, c.backInFrame) << (c.fromLateUpdate ? "from LateUpdate" : "from Update");
  }
}

// The task starts after frame 1, and two frames counted from there end in frame 3, however late
// the worker reaches the delay. The delay also brings the body back to the main thread without an
// explicit switch.
TEST_F(TaskTest, ADelayAwaitedOnAWorkerCountsFramesFromTheLastUpdateTiming) {
  Step();
  int resumedIn = 0;
  bool onMain = false;
  auto t = [](int& frame, bool& main) -> Task<> {
    co_await SwitchToThreadPool();
    co_await DelayFrame(2);
    frame = Time::FrameCount();
    main = World::IsMainThread();
  }(resumedIn, onMain);
  Step(4);
  EXPECT_EQ(resumedIn, 3);
  EXPECT_TRUE(onMain);
}

TEST_F(TaskTest, AWorkerHopMakesProgressWhenTheJobPoolMayUseOneThreadOnly) {
  // What oneTBB allows on a machine with one CPU: no worker thread besides the caller.
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  Task<int> t = RunOnThreadPool([] { return 7; });
  Step(2);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 7);
}

class RealTimeTaskTest : public testing::TestWorld {
 protected:
  RealTimeTaskTest() : TestWorld(0.0f) {}
};

TEST_F(RealTimeTaskTest, FramesGoOnWhileAHopIsStillOnTheWorker) {
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  // The wait takes a predicate, so it also ends correctly if the release comes before the worker
  // starts waiting.
  auto t = [](std::mutex& mu, std::condition_variable& c, bool& r) -> Task<> {
    co_await SwitchToThreadPool();
    {
      // Bounded, so a frame loop that waited for the hop fails the test instead of hanging it.
      std::unique_lock lock(mu);
      c.wait_for(lock, std::chrono::seconds(10), [&r] { return r; });
    }
    // The lock's scope has closed by this point. A mutex must be unlocked on the thread that
    // locked it, so the lock may not be held across a thread switch.
    co_await SwitchToMainThread();
  }(m, cv, release);
  const auto before = std::chrono::steady_clock::now();
  Step(3);
  // If frames waited for the worker, the steps would take the full 10 s of its timeout and miss
  // this 5 s limit.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_FALSE(t.IsCompleted());
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  for (int i = 0; i < 2000 && !t.IsCompleted(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(t.IsCompleted());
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
  // Setting the flag does not resume the task by itself; the predicate is looked at again when the
  // next frame runs.
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
}

TEST_F(TaskTest, ShutdownEndsSuspendedTasksWithoutReportingThem) {
  ScopedLogCapture capture;
  auto t = [](bool& reached) -> Task<> {
    // 100 s of game time would take 5000 frames, so the task is certain to be suspended when the
    // world goes.
    co_await Delay(100000);
    reached = true;
  };
  bool reached = false;
  t(reached).Forget();
  world.reset();
  EXPECT_FALSE(reached);
  EXPECT_EQ(capture->Count(LogLevel::Exception), 0);
}

// Worker code that may block for long (a network request) polls the stop token; the world's
// teardown turns it true before it waits for the workers, so it does not wait out the request.
TEST_F(TaskTest, TheStopTokenTurnsTrueWhenTheWorldShutsDown) {
  // The shared pointer keeps the flag alive past the world, since the worker may still read it
  // during the teardown.
  std::shared_ptr<const std::atomic<bool>> stop = world->Async().StopToken();
  EXPECT_FALSE(stop->load());
  std::atomic<bool> started{false};
  std::atomic<bool> sawStop{false};
  world->Async().RunOnWorker([&] {
    started = true;
    // The time limit ends the worker even if the stop never comes. The last value is stored
    // afterwards, which tells a real stop from a timeout.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stop->load() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawStop = stop->load();
  });
  while (!started) std::this_thread::yield();
  // The worker is known to be running by now, so the teardown really has a busy worker to wait
  // for. Without the stop it would take about 10 s and fail the 5 s check.
  const auto start = std::chrono::steady_clock::now();
  world.reset();
  EXPECT_TRUE(sawStop);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace engine
