// The browser's frame pacer: the game's 30 ms steps on the animation frames of screens of every rate, at
// most one step per animation frame, and no burst after a pause.
#include "platform/web/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::web {
namespace {

// The steps run in `seconds` of animation frames every `interval` ms, and the longest gap between two of them
// in animation frames.
struct Steps {
  int steps = 0;
  int longestGap = 0;
};
Steps Play(FramePacer& pacer, double& now, double interval, double seconds) {
  Steps run;
  int gap = 0;
  const int frames = static_cast<int>(std::lround(seconds * 1000 / interval));
  for (int i = 0; i < frames; ++i) {
    now += interval;
    ++gap;
    if (pacer.Due(now)) {
      ++run.steps;
      run.longestGap = std::max(run.longestGap, gap);
      gap = 0;
    }
  }
  return run;
}

TEST(FramePacer, StepsEvery30MsOnAverageOnScreensOfAnyRate) {
  struct Case {
    double hertz;
    int stepsIn10s;  // 333 at the game's own pace; a slower screen cannot show more than its rate
    int longestGap;  // in animation frames
  };
  const Case cases[] = {
      {60, 333, 2},  {59.94, 333, 2}, {75, 333, 3}, {120, 333, 4}, {144, 333, 5},
      {240, 333, 8}, {50, 333, 2},    {30, 300, 1}, {24, 240, 1},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    double now = 1000;
    EXPECT_TRUE(pacer.Due(now));          // the first picture at once
    Play(pacer, now, 1000 / c.hertz, 2);  // the pacer learns the screen's rate
    const Steps run = Play(pacer, now, 1000 / c.hertz, 10);
    EXPECT_NEAR(run.steps, c.stepsIn10s, 1) << c.hertz << " Hz";
    EXPECT_EQ(run.longestGap, c.longestGap) << c.hertz << " Hz";
  }
}

TEST(FramePacer, APauseIsNotMadeUpAndAJitteryScreenKeepsThePace) {
  FramePacer pacer;
  double now = 0;
  pacer.Due(now);
  Play(pacer, now, 1000.0 / 60, 2);
  // A hidden tab: no animation frames for five seconds, then one step and on at the usual pace.
  now += 5000;
  EXPECT_TRUE(pacer.Due(now));
  EXPECT_EQ(Play(pacer, now, 1000.0 / 60, 1.0 / 60).steps, 0);
  EXPECT_NEAR(Play(pacer, now, 1000.0 / 60, 10).steps, 333, 1);
  // Animation frames up to 3 ms early or late, at random.
  int steps = 0;
  uint32_t seed = 12345;
  double vsync = now;
  for (int i = 0; i < 600; ++i) {
    seed = seed * 1664525u + 1013904223u;
    vsync += 1000.0 / 60;
    if (pacer.Due(vsync + (double(seed >> 8) / double(1u << 24) - 0.5) * 6)) ++steps;
  }
  now = vsync;
  EXPECT_NEAR(steps, 333, 3);
  // Animation frames at the same time, or a clock that goes back, run one step at most.
  int again = 0;
  for (int i = 0; i < 10; ++i) again += pacer.Due(now - 100 * (i % 2)) ? 1 : 0;
  EXPECT_LE(again, 1);
}

}  // namespace
}  // namespace platform::web
