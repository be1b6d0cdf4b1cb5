// The demo file's records at the edges of their encoding: a frame's input count in one byte up to 253,
// in a marked 16-bit count from 254 on (254 itself marks the long form and 255 the end), cut at 65535;
// the mouse in 16 bits; the map of a mission start in its 64-byte field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "fixtures/fixtures.h"

namespace {

using demo::Input;

// The n-th input of a frame: every kind in turn, each with values of its own, so that a record read from
// the wrong place or in the wrong order shows.
Input NthInput(size_t n) {
  Input in;
  const int32_t v = int32_t(n % 251);
  switch (n % 9) {
    case 0:
      in.kind = Input::KEY_DOWN;
      in.key = 0x100 + v;
      break;
    case 1:
      in.kind = Input::KEY_UP;
      in.key = 0xFF00 + v;
      break;
    case 2:
      in.kind = Input::TEXT;
      in.key = 255 - v;
      break;
    case 3:
      in.kind = Input::MOUSE_MOVE;
      in.x = 32767 - v;
      in.y = -32768 + v;
      break;
    case 4:
      in.kind = Input::MOUSE_BUTTON;
      in.key = 1 + int32_t(n % 3);
      in.pressed = n % 16 == 4;
      in.x = v;
      in.y = 479 - v;
      break;
    case 5:
      in.kind = Input::MOUSE_WHEEL;
      in.wheel = n % 16 == 5 ? -32768 : 32767 - v;
      break;
    case 6:
      in.kind = Input::ALT_STATE;
      in.key = int32_t(n / 9 % 2);
      break;
    case 7:
      in.kind = Input::PAD_BUTTON;
      in.key = v;
      break;
    default:
      in.kind = Input::IDLE_WORK;
      break;
  }
  return in;
}

std::vector<Input> Inputs(size_t count) {
  std::vector<Input> inputs;
  for (size_t i = 0; i < count; ++i) inputs.push_back(NthInput(i));
  return inputs;
}

// The first input that differs, or "" when both lists are the same.
std::string Difference(const std::vector<Input>& got, const std::vector<Input>& want) {
  if (got.size() != want.size())
    return std::to_string(got.size()) + " inputs instead of " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const Input &a = got[i], &b = want[i];
    if (a.kind != b.kind || a.key != b.key || a.x != b.x || a.y != b.y || a.pressed != b.pressed ||
        a.wheel != b.wheel)
      return "input " + std::to_string(i) + " of kind " + std::to_string(int(a.kind)) + " differs";
  }
  return "";
}

demo::Header TestHeader() {
  demo::Header h;
  h.gameVersion = app::GameVersion();
  h.calendarSeconds = 77;
  return h;
}

std::vector<uint8_t> Append(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class DemoFrames : public GameTest {};

TEST_F(DemoFrames, EveryInputCountComesBackAtBothSidesOfEachEdgeOfTheFrameRecord) {
  struct Case {
    size_t count;
    size_t kept;        // what a replay gets back
    size_t countBytes;  // the count's own bytes in the record
  };
  // 65535 is the largest count a record holds: more is cut there, and the demo stays readable.
  const Case cases[] = {{0, 0, 1},         {1, 1, 1},        {252, 252, 1}, {253, 253, 1},
                        {254, 254, 3},     {255, 255, 3},    {256, 256, 3}, {65534, 65534, 3},
                        {65535, 65535, 3}, {65536, 65535, 3}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.count) + " inputs";
    const std::vector<Input> inputs = Inputs(c.count);
    const std::vector<uint8_t> record = demo::FrameBytes(inputs);
    ASSERT_FALSE(record.empty()) << what;
    if (c.countBytes == 1) {
      EXPECT_EQ(record[0], c.count) << what;
    } else {
      ASSERT_GE(record.size(), 3u) << what;
      EXPECT_EQ(record[0], 254) << what;
      EXPECT_EQ(size_t(record[1] | record[2] << 8), c.kept) << what;
    }
    // Between a frame of one input and an empty one, with the end mark after them: the frames before and
    // after show that the record ends exactly where it should.
    std::vector<uint8_t> bytes = demo::HeaderBytes(TestHeader());
    bytes = Append(bytes, demo::FrameBytes({NthInput(3)}));
    bytes = Append(bytes, record);
    bytes = Append(bytes, demo::FrameBytes({}));
    bytes = Append(bytes, demo::EndBytes(3));
    std::string error;
    const std::optional<demo::Demo> d = demo::Parse(bytes, app::GameVersion(), error);
    ASSERT_TRUE(d) << what << ": " << error;
    EXPECT_TRUE(d->finished) << what;
    ASSERT_EQ(d->frames.size(), 3u) << what;
    EXPECT_EQ(Difference(d->frames[0], {NthInput(3)}), "") << what;
    EXPECT_EQ(Difference(d->frames[1], Inputs(c.kept)), "") << what;
    EXPECT_TRUE(d->frames[2].empty()) << what;
  }
}

TEST_F(DemoFrames, TheMouseIsKeptInSixteenBitsAndStopsAtTheirEnds) {
  struct Case {
    int32_t given, kept;
  };
  const Case cases[] = {{32767, 32767}, {32768, 32767}, {-32768, -32768}, {-32769, -32768}, {0, 0}};
  for (const Case& c : cases) {
    Input move, wheel;
    move.kind = Input::MOUSE_MOVE;
    move.x = c.given;
    move.y = c.given;
    wheel.kind = Input::MOUSE_WHEEL;
    wheel.wheel = c.given;
    std::vector<uint8_t> bytes = demo::HeaderBytes(TestHeader());
    bytes = Append(bytes, demo::FrameBytes({move, wheel}));
    std::string error;
    const std::optional<demo::Demo> d = demo::Parse(bytes, app::GameVersion(), error);
    ASSERT_TRUE(d && d->frames.size() == 1 && d->frames[0].size() == 2) << c.given << ": " << error;
    EXPECT_EQ(d->frames[0][0].x, c.kept) << c.given;
    EXPECT_EQ(d->frames[0][0].y, c.kept) << c.given;
    EXPECT_EQ(d->frames[0][1].wheel, c.kept) << c.given;
  }
}

TEST_F(DemoFrames, TheLongestMapNameAMissionStartsUnderFitsTheHeader) {
  // A mission's game name has at most 63 characters: what the header's field keeps before its terminator.
  const std::string longest = "maps\\" + std::string(63 - 9, 'm') + ".map";
  ASSERT_EQ(app::MapGameName(longest), longest);
  EXPECT_EQ(app::MapGameName("maps\\" + std::string(63 - 8, 'm') + ".map"), "");
  for (const std::string& map : {longest, std::string("maps\\a.map")}) {
    demo::Header h = TestHeader();
    h.start = demo::START_MISSION;
    h.map = map;
    std::string error;
    const std::optional<demo::Demo> d = demo::Parse(demo::HeaderBytes(h), app::GameVersion(), error);
    ASSERT_TRUE(d) << map << ": " << error;
    EXPECT_EQ(d->header.map, map);
  }
}

}  // namespace
