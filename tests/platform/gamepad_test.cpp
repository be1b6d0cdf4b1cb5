// Game controllers as keyboard keys: the shared mapping on its own, fed with buttons and axes of the
// standard layout as a backend reads them from its controllers.
#include "platform/gamepad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/virtual_keys.h"

namespace platform {
namespace {

// The game's side of the key events: the held-key table, every key-down in order, and the buttons
// reported pressed.
struct Keys {
  std::map<int, bool> down;
  std::vector<int> presses;
  std::vector<int> buttons;
  void Apply(const std::vector<Event>& events) {
    for (const Event& e : events) {
      if (e.type == EventType::PadButton) {
        buttons.push_back(e.key);
        continue;
      }
      ASSERT_TRUE(e.type == EventType::KeyDown || e.type == EventType::KeyUp);
      EXPECT_TRUE(e.controller);
      if (e.type == EventType::KeyDown) {
        presses.push_back(e.key);
        down[e.key] = true;
      } else {
        ASSERT_TRUE(down[e.key]) << "key-up of " << e.key << " without a key-down";
        down[e.key] = false;
      }
    }
  }
  std::vector<int> Held() const {
    std::vector<int> held;
    for (const auto& [key, isDown] : down)
      if (isDown) held.push_back(key);
    return held;
  }
};

class Pad : public ::testing::Test {
 protected:
  void Button(int button, bool down, int pad = 1) {
    std::vector<Event> out;
    mapper.Button(pad, button, down, now, out);
    keys.Apply(out);
  }
  void Axis(int axis, int value, int pad = 1) {
    std::vector<Event> out;
    mapper.Axis(pad, axis, value, now, out);
    keys.Apply(out);
  }
  std::vector<int> Tap(int button) {
    keys.presses.clear();
    Button(button, true);
    Button(button, false);
    return keys.presses;
  }

  GamepadMapper mapper;
  Keys keys;
  uint32_t now = 1000;
};

TEST_F(Pad, ButtonsHoldTheKeysOfTheKeyboard) {
  struct Case {
    int button;
    int key;
  };
  const Case cases[] = {
      {PAD_A, VK_RETURN},
      {PAD_B, VK_ESCAPE},
      {PAD_START, VK_ESCAPE},
      {PAD_X, 'R'},
      {PAD_Y, 'X'},
      {PAD_DPAD_UP, VK_UP},
      {PAD_DPAD_DOWN, VK_DOWN},
      {PAD_DPAD_LEFT, VK_LEFT},
      {PAD_DPAD_RIGHT, VK_RIGHT},
  };
  for (const Case& c : cases) {
    Button(c.button, true);
    EXPECT_EQ(keys.Held(), std::vector<int>{c.key}) << "button " << c.button;
    Button(c.button, true);  // reported twice: still one press
    Button(c.button, false);
    EXPECT_TRUE(keys.Held().empty()) << "button " << c.button;
  }
  // Buttons the game has no use for hold nothing.
  for (int button : {PAD_BACK, PAD_GUIDE, PAD_LEFT_STICK}) {
    Button(button, true);
    EXPECT_TRUE(keys.Held().empty()) << "button " << button;
    Button(button, false);
  }
  // A release without a press (held while the controller was plugged in) is nothing either.
  Button(PAD_A, false);
  EXPECT_TRUE(keys.presses.size() == std::size(cases));
}

TEST_F(Pad, SticksAndTriggersHoldKeysByHowFarTheyArePushed) {
  // Each step moves one axis to a value; then the keys held must be these.
  struct Step {
    int axis;
    int value;
    std::vector<int> held;
  };
  const int lx = PAD_LEFT_X, ly = PAD_LEFT_Y, rx = PAD_RIGHT_X;
  const int lt = PAD_LEFT_TRIGGER, rt = PAD_RIGHT_TRIGGER;
  const std::vector<Step> steps = {
      {lx, 5000, {}},                     // resting near the middle
      {lx, -12000, {VK_SHIFT, VK_LEFT}},  // a gentle push turns slowly
      {lx, -9000, {VK_SHIFT, VK_LEFT}},   // easing off a little keeps it
      {lx, -7999, {}},                    // below the release point it lets go
      {lx, -11999, {}},                   // and needs the full push point again
      {lx, -32768, {VK_LEFT}},            // all the way: full speed
      {lx, -24000, {VK_LEFT}},            // full until clearly back
      {lx, -22999, {VK_SHIFT, VK_LEFT}},  //
      {lx, 32767, {VK_RIGHT}},            // straight over to the other side
      {lx, 0, {}},                        //
      {ly, -20000, {VK_UP}},              // forward, however far
      {ly, -32768, {VK_UP}},              //
      {lx, 30000, {VK_UP, VK_RIGHT}},     // forward and turning together
      {ly, 20000, {VK_DOWN, VK_RIGHT}},   //
      {lx, 0, {VK_DOWN}},                 //
      {ly, 0, {}},                        //
      {rx, -20000, {VK_MENU, VK_LEFT}},   // the right stick steps sideways
      {rx, 20000, {VK_MENU, VK_RIGHT}},   //
      {rx, 0, {}},                        //
      {PAD_RIGHT_Y, -32768, {}},          // nothing
      {rt, 20000, {VK_CONTROL}},          // fire
      {lt, 32767, {VK_TAB, VK_CONTROL}},  // and run
      {rt, 9000, {VK_TAB, VK_CONTROL}},   //
      {rt, 0, {VK_TAB}},                  //
      {lt, 0, {}},                        //
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Axis(steps[i].axis, steps[i].value);
    std::vector<int> want = steps[i].held;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys.Held(), want) << "step " << i << ": axis " << steps[i].axis << " at " << steps[i].value;
  }
}

TEST_F(Pad, AKeyStaysDownWhileAnythingHoldsIt) {
  Button(PAD_DPAD_UP, true);
  Axis(PAD_LEFT_Y, -30000);
  Axis(PAD_LEFT_Y, -30000, 2);  // a second controller
  EXPECT_EQ(keys.presses, std::vector<int>{VK_UP});
  EXPECT_EQ(mapper.Holders(VK_UP), 3);
  Button(PAD_DPAD_UP, false);
  Axis(PAD_LEFT_Y, 0);
  EXPECT_EQ(keys.Held(), std::vector<int>{VK_UP});
  // Unplugging the second controller lets go of what it held.
  std::vector<Event> out;
  mapper.Removed(2, out);
  keys.Apply(out);
  EXPECT_TRUE(keys.Held().empty());
  EXPECT_EQ(mapper.Holders(VK_UP), 0);

  // Losing the focus lets go of everything; the controls must be pushed again afterwards.
  Button(PAD_A, true);
  Axis(PAD_RIGHT_TRIGGER, 32767);
  Axis(PAD_LEFT_X, -32767, 3);
  out.clear();
  mapper.ReleaseAll(out);
  keys.Apply(out);
  EXPECT_TRUE(keys.Held().empty());
  Button(PAD_A, false);  // the release that follows is no key-up
  Axis(PAD_RIGHT_TRIGGER, 32767);
  EXPECT_EQ(keys.Held(), std::vector<int>{VK_CONTROL});
}

TEST_F(Pad, HeldDirectionsRepeatLikeKeysButNothingElseDoes) {
  Button(PAD_DPAD_DOWN, true);
  Axis(PAD_RIGHT_TRIGGER, 32767);
  Button(PAD_A, true);
  keys.presses.clear();
  auto repeatsAt = [&](uint32_t when) {
    std::vector<Event> out;
    mapper.Repeat(when, out);
    keys.Apply(out);
    return keys.presses.size();
  };
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs - 1), 0u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs), 1u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs + 50), 1u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs + GamepadMapper::kRepeatIntervalMs), 2u);
  // After a stall of seconds: one repeat, not a burst.
  EXPECT_EQ(repeatsAt(now + 10000), 3u);
  EXPECT_EQ(repeatsAt(now + 10000 + GamepadMapper::kRepeatIntervalMs - 1), 3u);
  EXPECT_EQ(keys.presses, (std::vector<int>{VK_DOWN, VK_DOWN, VK_DOWN}));
  Button(PAD_DPAD_DOWN, false);
  EXPECT_EQ(repeatsAt(now + 20000), 3u);

  // The tick count wraps around without a flood of repeats or a stuck key.
  now = 0xFFFFFF00u;
  Button(PAD_DPAD_LEFT, true);
  keys.presses.clear();
  EXPECT_EQ(repeatsAt(0xFFFFFFFFu), 0u);
  EXPECT_EQ(repeatsAt(now + GamepadMapper::kRepeatDelayMs), 1u);
}

TEST_F(Pad, ShouldersAskForTheNextAndThePreviousWeapon) {
  const int next = PAD_RIGHT_SHOULDER, previous = PAD_LEFT_SHOULDER;
  EXPECT_EQ(Tap(next), std::vector<int>{VK_NEXT});
  EXPECT_EQ(Tap(previous), std::vector<int>{VK_PRIOR});
  EXPECT_TRUE(keys.Held().empty());
}

TEST_F(Pad, ButtonsPressTheKeysTheGameGivesThemAndSayThatTheyWerePressed) {
  Axis(PAD_RIGHT_TRIGGER, 32767);
  EXPECT_EQ(keys.Held(), std::vector<int>{VK_CONTROL});
  EXPECT_EQ(keys.buttons, std::vector<int>{PAD_RIGHT_TRIGGER_PUSHED});
  // The player's choice for a mission: fire on X, the first weapon on the left shoulder, nothing on the
  // right trigger. The trigger held now lets go of Ctrl at once.
  ControllerKeys mine = StandardControllerKeys();
  mine[PAD_RIGHT_TRIGGER_PUSHED] = 0;
  mine[PAD_X] = VK_CONTROL;
  mine[PAD_LEFT_SHOULDER] = '1';
  std::vector<Event> out;
  mapper.SetButtonKeys(mine, now, out);
  keys.Apply(out);
  EXPECT_TRUE(keys.Held().empty());
  Button(PAD_X, true);
  Button(PAD_LEFT_SHOULDER, true);
  EXPECT_EQ(keys.Held(), (std::vector<int>{VK_CONTROL, '1'}));
  // Back to the standard (the mission left for a menu): X held is R now, and the trigger still held is
  // Ctrl again.
  out.clear();
  mapper.SetButtonKeys(StandardControllerKeys(), now, out);
  keys.Apply(out);
  EXPECT_EQ(keys.Held(), (std::vector<int>{VK_CONTROL, VK_PRIOR, 'R'}));
  Button(PAD_X, false);
  Button(PAD_LEFT_SHOULDER, false);
  Axis(PAD_RIGHT_TRIGGER, 0);
  EXPECT_TRUE(keys.Held().empty());
  // Every press is said, after the keys it pressed, also of buttons that press nothing; releases are not.
  keys.buttons.clear();
  out.clear();
  mapper.Button(1, PAD_BACK, true, now, out);
  mapper.Button(1, PAD_BACK, false, now, out);
  mapper.Button(1, PAD_A, true, now, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, EventType::PadButton);
  EXPECT_EQ(out[0].key, PAD_BACK);
  EXPECT_EQ(out[1].type, EventType::KeyDown);
  EXPECT_EQ(out[2].type, EventType::PadButton);
  EXPECT_EQ(out[2].key, PAD_A);
  // The triggers are the axes' to report; a backend that reports them as buttons too is heard once.
  out.clear();
  mapper.Button(1, PAD_LEFT_TRIGGER_PUSHED, true, now, out);
  mapper.Button(1, PAD_BUTTON_COUNT, true, now, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace platform
