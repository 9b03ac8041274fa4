// Tests of the countdown timer kit: the component's tick sequence, zero and negative counts,
// dropped listeners and disabling, and the wrapper's forwarding, restart, stop and lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/timer/VornObjectTImer.h"
#include "kits/timer/VornTimer.h"
#include "tests/kits/support/KitTestWorld.h"

namespace vorn {
namespace {

// Events as "<what>@<game seconds>", ticks with the seconds left: "tick2@0".
class Recorder {
 public:
  void Start() { Note("start"); }
  void End() { Note("end"); }
  // Whole seconds left: the ticks are divided by the ticks in a second, so a DateTime of two
  // seconds reads "tick2".
  void Tick(DateTime left) { Note(fmt::format("tick{}", left.Ticks() / DateTime::kTicksPerSecond)); }
  std::vector<std::string> lines;

 private:
  // {:g} drops trailing zeros, so 1 s reads "1" and 1.75 s reads "1.75". Quarter-second frames are
  // exact in binary, which lets the tests compare times as text.
  void Note(const std::string& what) { lines.push_back(fmt::format("{}@{:g}", what, engine::Time::CurrentTime())); }
};

// The lambdas keep a reference to the recorder, so it has to outlive every event raised to them.
void Listen(VornObjectTImer& timer, Recorder& recorder) {
  timer.handleStartTimer.Add([&recorder] { recorder.Start(); });
  timer.handleTick.Add([&recorder](DateTime left) { recorder.Tick(left); });
  timer.handleCompleteTimer.Add([&recorder] { recorder.End(); });
}

// The wrapper's listeners are added once, before StartTimer, and keep hearing events across a
// restart, unlike the component's, which Init clears.
void Listen(VornTimer& timer, Recorder& recorder) {
  timer.handleStartTimer.Add([&recorder] { recorder.Start(); });
  timer.handleTickTimer.Add([&recorder](DateTime left) { recorder.Tick(left); });
  timer.handleEndTimer.Add([&recorder] { recorder.End(); });
}

// The name becomes the suffix of the generated test, so it must be unique and hold only letters,
// digits or underscores.
struct CountdownCase {
  std::string name;
  int seconds;
  std::vector<std::string> expected;
};

class VornObjectTImerCountdownTest : public testing::KitTestWorld,
                                     public ::testing::WithParamInterface<CountdownCase> {};

// Listeners go in through Init's callback, which runs after Init has dropped the old ones and
// before the start is raised. The two extra seconds would expose a late tick or a second end: a
// count of 3 steps 5 / 0.25 = 20 frames.
TEST_P(VornObjectTImerCountdownTest, TicksOncePerSecondThenCompletes) {
  auto& timer = engine::GameObject::Create("Timer").AddComponent<VornObjectTImer>();
  Recorder recorder;
  timer.Init(GetParam().seconds, [&recorder](VornObjectTImer& t) { Listen(t, recorder); });
  StepSeconds(GetParam().seconds + 2.0f);
  EXPECT_EQ(recorder.lines, GetParam().expected);
}

// A count of N ticks at once with N-1 left, then each second down to 0, and ends a second after
// that last tick. Zero and negative counts raise no tick, and start and end share one time.
INSTANTIATE_TEST_SUITE_P(
    Counts, VornObjectTImerCountdownTest,
    ::testing::Values(CountdownCase{"Three", 3, {"start@0", "tick2@0", "tick1@1", "tick0@2", "end@3"}},
                      CountdownCase{"One", 1, {"start@0", "tick0@0", "end@1"}},
                      CountdownCase{"Zero", 0, {"start@0", "end@0"}},
                      CountdownCase{"Negative", -4, {"start@0", "end@0"}}),
    [](const ::testing::TestParamInfo<CountdownCase>& info) { return info.param.name; });

class VornObjectTImerTest : public testing::KitTestWorld {};

// Four seconds outlast the count of two, so the silence can't come from stopping too early.
TEST_F(VornObjectTImerTest, InitDropsListenersAddedBeforeIt) {
  auto& timer = engine::GameObject::Create("Timer").AddComponent<VornObjectTImer>();
  Recorder early;
  Listen(timer, early);
  timer.Init(2);
  StepSeconds(4);
  EXPECT_TRUE(early.lines.empty());
}

// The tick at 1 s is already out when the component is disabled. Enabling it again in the same
// frame neither resumes nor restarts the count, and eight more seconds would show the four that
// were left.
TEST_F(VornObjectTImerTest, DisablingMidCountEndsItForGood) {
  auto& timer = engine::GameObject::Create("Timer").AddComponent<VornObjectTImer>();
  Recorder recorder;
  timer.Init(5, [&recorder](VornObjectTImer& t) { Listen(t, recorder); });
  StepSeconds(1);
  timer.SetEnabled(false);
  timer.SetEnabled(true);
  StepSeconds(8);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start@0", "tick4@0", "tick3@1"}));
}

class VornTimerTest : public testing::KitTestWorld {
 protected:
  // Counts by name and only live objects, so one already destroyed but still listed is left out.
  static int TimerObjects() {
    int count = 0;
    for (const auto& object : engine::World::Current().Objects())
      if (object->IsAlive() && object->Name() == "Timer") ++count;
    return count;
  }
};

TEST_F(VornTimerTest, ForwardsTheStartEveryTickAndTheEnd) {
  VornTimer timer;
  Recorder recorder;
  Listen(timer, recorder);
  timer.StartTimer(3);
  StepSeconds(5);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start@0", "tick2@0", "tick1@1", "tick0@2", "end@3"}));
  // Reaching the end doesn't clear the enabled state; the wrapper still reports true until it is
  // stopped.
  EXPECT_TRUE(timer.EnabledTimer());
}

// No frame is stepped: both events are raised inside StartTimer itself.
TEST_F(VornTimerTest, ZeroSecondsForwardsStartAndEndAtOnce) {
  VornTimer timer;
  Recorder recorder;
  Listen(timer, recorder);
  timer.StartTimer(0);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start@0", "end@0"}));
}

// The restart falls between two ticks, at frame 7. The new count therefore ticks at 1.75 and 2.75,
// while a surviving old one would show up as "tick2@2" and, within the time stepped, "end@5".
TEST_F(VornTimerTest, RestartReplacesTheCountdownAndSilencesTheOldOne) {
  VornTimer timer;
  Recorder recorder;
  Listen(timer, recorder);
  timer.StartTimer(5);
  StepSeconds(1.75f);
  // Both countdowns would tick at t = 2: only the new one may be heard from now on.
  timer.StartTimer(2);
  StepSeconds(4);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start@0", "tick4@0", "tick3@1", "start@1.75", "tick1@1.75",
                                                      "tick0@2.75", "end@3.75"}));
  EXPECT_EQ(TimerObjects(), 1);
}

// Six further seconds run past the original end at 4 s, so a countdown still alive would be heard.
TEST_F(VornTimerTest, StopRaisesNothingAndRemovesTheObject) {
  VornTimer timer;
  Recorder recorder;
  Listen(timer, recorder);
  timer.StartTimer(4);
  StepSeconds(1);
  timer.StopTimer();
  StepSeconds(6);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start@0", "tick3@0", "tick2@1"}));
  EXPECT_FALSE(timer.EnabledTimer());
  EXPECT_EQ(TimerObjects(), 0);
  EXPECT_EQ(timer.CurrentTimer(), nullptr);
}

// The old countdown is replaced while it is still raising its own tick, and must not go on to
// "tick2@2" afterwards.
TEST_F(VornTimerTest, ARestartFromInsideATickRunsOnlyTheNewCountdown) {
  VornTimer timer;
  Recorder recorder;
  Listen(timer, recorder);
  bool restarted = false;
  // Added after the recorder's listener, so "tick3@1" is noted before the restart's "start@1". The
  // flag limits the restart to one.
  timer.handleTickTimer.Add([&](DateTime left) {
    if (!restarted && left.Second() == 3) {
      restarted = true;
      timer.StartTimer(1);
    }
  });
  timer.StartTimer(5);
  StepSeconds(4);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"start@0", "tick4@0", "tick3@1", "start@1", "tick0@1", "end@2"}));
  EXPECT_EQ(TimerObjects(), 1);
}

// The stop arrives while the countdown is still raising its end, and must still remove the object
// and clear the enabled state, which a plain end leaves set.
TEST_F(VornTimerTest, AStopFromInsideTheEndLeavesNothingBehind) {
  VornTimer timer;
  timer.handleEndTimer.Add([&timer] { timer.StopTimer(); });
  timer.StartTimer(1);
  StepSeconds(3);
  EXPECT_FALSE(timer.EnabledTimer());
  EXPECT_EQ(TimerObjects(), 0);
}

TEST_F(VornTimerTest, AWrapperThatGoesTakesItsCountdownWithIt) {
  auto timer = std::make_unique<VornTimer>();
  timer->StartTimer(3);
  timer.reset();
  StepSeconds(5);
  EXPECT_EQ(TimerObjects(), 0);
}

}  // namespace
}  // namespace vorn
