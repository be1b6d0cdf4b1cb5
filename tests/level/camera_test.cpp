// The camera rule alone, as the game and the demo bot both step it: the rest zone of the gentle follow,
// the margins that make it keep pace, and the map's edges, each pinned at the last value that leaves
// the camera where the follow puts it and the first that changes that.
#include <gtest/gtest.h>

#include "level/camera.h"

namespace {

// A map far larger than the screen; the agent stands in its middle.
constexpr int32_t kMapW = 3200, kMapH = 2400;
const Vec2 kAgent(1600.0f, 1200.0f);
// The camera that centres the agent.
const Vec2 kCentred = kAgent - Vec2(320.0f, 240.0f);

struct StepRow {
  const char* what;
  Vec2 offset;  // the camera's distance from centring the agent, in screen pixels
  Vec2 moved;   // how far one step moves it
};

TEST(CameraRule, TheFollowRestsWithinTwoPixelsAndStepsOneAndAHalfPastThem) {
  const StepRow rows[] = {
      {"centred", Vec2(0, 0), Vec2(0, 0)},
      {"2 right and 2 up: the last still offset", Vec2(2, -2), Vec2(0, 0)},
      {"2.25 right: the follow moves", Vec2(2.25f, 0), Vec2(-1.5f, 0)},
      {"2.25 down, 1 left: both axes move, the short one by all of it", Vec2(-1, 2.25f), Vec2(1, -1.5f)},
      {"far right and up: 1.5 on each axis", Vec2(100, -90), Vec2(-1.5f, 1.5f)},
  };
  for (const StepRow& r : rows) {
    const Vec2 next = StepCamera(kCentred + r.offset, &kAgent, kMapW, kMapH);
    EXPECT_EQ(next, kCentred + r.offset + r.moved) << r.what;
  }
}

TEST(CameraRule, TheMarginsHoldTheAgentAQuarterOfTheScreenFromEachEdge) {
  // The agent stands on screen at (320, 240) minus the offset. The camera keeps pace only where the
  // follow's step of 1.5 would leave the agent inside a margin.
  struct Row {
    const char* what;
    Vec2 offset;
    Vec2 expected;  // the camera after the step, from centring
  };
  const float dx = 320.0f - kCameraMarginX, dy = 240.0f - kCameraMarginY;
  const Row rows[] = {
      // The agent 1.5 inside the right margin: the follow alone brings it out to the margin exactly.
      {"right margin, last value the follow handles", Vec2(-dx - 1.5f, 0), Vec2(-dx, 0)},
      {"right margin, first value held", Vec2(-dx - 2.0f, 0), Vec2(-dx, 0)},
      {"right margin, deep inside", Vec2(-dx - 40.0f, 0), Vec2(-dx, 0)},
      {"left margin, deep inside", Vec2(dx + 40.0f, 0), Vec2(dx, 0)},
      {"bottom margin, last value the follow handles", Vec2(0, -dy - 1.5f), Vec2(0, -dy)},
      {"bottom margin, deep inside", Vec2(0, -dy - 40.0f), Vec2(0, -dy)},
      {"top margin, deep inside", Vec2(0, dy + 40.0f), Vec2(0, dy)},
      {"outside the margin: the follow alone", Vec2(-dx + 10.0f, 0), Vec2(-dx + 11.5f, 0)},
  };
  for (const Row& r : rows) {
    const Vec2 next = StepCamera(kCentred + r.offset, &kAgent, kMapW, kMapH);
    EXPECT_EQ(next, kCentred + r.expected) << r.what;
  }
}

TEST(CameraRule, TheCameraKeepsToTheMapAndCentresAMapSmallerThanTheScreen) {
  struct Row {
    const char* what;
    Vec2 camera;
    int32_t width, height;
    Vec2 expected;
  };
  const Row rows[] = {
      {"at the top left corner: stays", Vec2(0, 0), 640, 480, Vec2(0, 0)},
      {"half a pixel past the top left: back on the map", Vec2(-0.5f, -0.5f), 640, 480, Vec2(0, 0)},
      {"at the bottom right corner: stays", Vec2(360, 520), 1000, 1000, Vec2(360, 520)},
      {"half a pixel past the bottom right", Vec2(360.5f, 520.5f), 1000, 1000, Vec2(360, 520)},
      {"a map one pixel narrower than the screen is centred", Vec2(5, 5), 639, 1000, Vec2(0, 5)},
      {"a small map, centred on both axes", Vec2(70, -30), 160, 128, Vec2(-240, -176)},
  };
  for (const Row& r : rows) {
    // Without an agent (the free camera) only the map's edges move it.
    EXPECT_EQ(StepCamera(r.camera, nullptr, r.width, r.height), r.expected) << r.what;
  }
}

}  // namespace
