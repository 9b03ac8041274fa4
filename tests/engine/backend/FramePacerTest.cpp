// Tests of FramePacer: deadlines at the target rate, no catch-up burst after a late frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/FramePacer.h"

namespace engine {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

class FramePacerTest : public ::testing::Test {
 protected:
  std::vector<Clock::time_point> sleeps;
  FramePacer pacer{[this](Clock::time_point t) { sleeps.push_back(t); }};
  Clock::time_point t0 = Clock::time_point(std::chrono::seconds(100));
};

TEST_F(FramePacerTest, SleepsUntilEachFrameIsDueAtTheTargetRate) {
  pacer.SetTargetFrameRate(100);
  auto now = pacer.Wait(t0);
  EXPECT_EQ(now, t0 + milliseconds(10));
  now = pacer.Wait(now + milliseconds(3));  // a 3 ms frame waits out the other 7
  EXPECT_EQ(now, t0 + milliseconds(20));
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_EQ(sleeps[1], t0 + milliseconds(20));
}

TEST_F(FramePacerTest, ALateFrameMovesTheScheduleInsteadOfRacing) {
  pacer.SetTargetFrameRate(100);
  pacer.Wait(t0);                                // deadline t0+10, next t0+20
  auto now = pacer.Wait(t0 + milliseconds(45));  // 25 ms late: no sleep
  EXPECT_EQ(now, t0 + milliseconds(45));
  EXPECT_EQ(sleeps.size(), 1u);
  pacer.Wait(t0 + milliseconds(46));  // the next frame is due a full period later
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_EQ(sleeps[1], t0 + milliseconds(55));
}

TEST_F(FramePacerTest, PlatformDefaultMeansSixtyFramesPerSecond) {
  for (int fps : {-1, 0}) {
    pacer.SetTargetFrameRate(fps);
    EXPECT_EQ(pacer.TargetFrameRate(), FramePacer::kDefaultFrameRate) << fps;
  }
  pacer.SetTargetFrameRate(30);
  EXPECT_EQ(pacer.TargetFrameRate(), 30);
}

}  // namespace
}  // namespace engine
