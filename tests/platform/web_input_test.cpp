// The browser backend's input without a browser: KeyboardEvent code and key to the game's keys and typed
// characters, what the browser may still do with a key, and controllers of the Gamepad API's standard
// mapping through the shared mapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gamepad.h"
#include "platform/virtual_keys.h"
#include "platform/web/keys.h"
#include "platform/web/pad_reader.h"

namespace platform::web {
namespace {

TEST(WebKeys, PlacesForDigitsAndKeypadMeaningsForLettersAndSignsAsOnTheDesktop) {
  struct Case {
    const char* code;
    const char* key;
    int vk;
  };
  const Case cases[] = {
      // The number row by its place, whatever the layout types there (French, Czech, Shift held).
      {"Digit1", "1", '1'},
      {"Digit1", "&", '1'},
      {"Digit2", "\xC4\x9B", '2'},
      {"Digit0", "=", '0'},
      // The keypad by its place, NumLock on or off; its signs are its own.
      {"Numpad8", "8", VK_NUMPAD8},
      {"Numpad8", "ArrowUp", VK_NUMPAD8},
      {"Numpad0", "Insert", VK_NUMPAD0},
      {"NumpadMultiply", "*", VK_MULTIPLY},
      {"NumpadAdd", "+", VK_ADD},
      {"NumpadSubtract", "-", VK_SUBTRACT},
      {"NumpadEnter", "Enter", VK_RETURN},
      {"NumpadEqual", "=", 0},
      // Letters as the layout prints them: on a German keyboard the key at the US Y types Z.
      {"KeyY", "z", 'Z'},
      {"KeyZ", "y", 'Y'},
      {"KeyA", "A", 'A'},
      {"KeyQ", "@", 'Q'},         // AltGr+Q: the key's letter
      {"KeyA", "\xD1\x84", 'A'},  // a Cyrillic layout: the US letter of its place
      // + , - . by meaning on any layout; the other signs by their US place.
      {"BracketRight", "+", VK_OEM_PLUS},
      {"Slash", "-", VK_OEM_MINUS},
      {"Comma", ",", VK_OEM_COMMA},
      {"Period", ".", VK_OEM_PERIOD},
      {"Minus", "\xC3\x9F", VK_OEM_MINUS},
      {"Semicolon", "\xC3\xB6", VK_OEM_1},
      {"Quote", "\xC3\xA4", VK_OEM_7},
      {"Backquote", "Dead", VK_OEM_3},
      {"IntlBackslash", "<", VK_OEM_102},
      // The named keys.
      {"ArrowUp", "ArrowUp", VK_UP},
      {"ArrowLeft", "ArrowLeft", VK_LEFT},
      {"Tab", "Tab", VK_TAB},
      {"Backspace", "Backspace", VK_BACK},
      {"Enter", "Enter", VK_RETURN},
      {"Escape", "Escape", VK_ESCAPE},
      {"Space", " ", VK_SPACE},
      {"ShiftRight", "Shift", VK_SHIFT},
      {"ControlLeft", "Control", VK_CONTROL},
      {"AltLeft", "Alt", VK_MENU},
      {"AltRight", "AltGraph", VK_MENU},
      {"PageDown", "PageDown", VK_NEXT},
      {"F1", "F1", VK_F1},
      {"F6", "F6", VK_F6},
      {"F12", "F12", VK_F12},
      {"F24", "F24", VK_F1 + 23},
      {"F25", "F25", 0},
      {"F0", "F0", 0},
      {"Lang1", "HangulMode", 0},
      {"", "Unidentified", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromBrowser(c.code, c.key), c.vk) << c.code << " " << c.key;
}

TEST(WebKeys, TypedCharactersComeFromTheKeyAsWindows1252) {
  struct Case {
    const char* key;
    bool ctrl, alt, meta;
    const char* typed;
  };
  const Case cases[] = {
      {"a", false, false, false, "a"},
      {"Z", false, false, false, "Z"},
      {" ", false, false, false, " "},
      {"7", false, false, false, "7"},
      {"\xC3\xA4", false, false, false, "\xE4"},      // a-umlaut
      {"\xC3\x9F", false, false, false, "\xDF"},      // sharp s
      {"\xE2\x82\xAC", false, false, false, "\x80"},  // the euro sign
      {"@", true, true, false, "@"},                  // AltGr on Windows: Ctrl and Alt together
      {"a", true, false, false, ""},                  // Ctrl+A is no typing
      {"a", false, true, false, ""},
      {"a", false, false, true, ""},
      {"\xE2\x98\x83", false, false, false, ""},  // not in the code page
      {"\xF0\x9F\x98\x80", false, false, false, ""},
      {"Enter", false, false, false, ""},
      {"Tab", false, false, false, ""},
      {"F1", false, false, false, ""},
      {"Dead", false, false, false, ""},
      {"", false, false, false, ""},
      {"ab", false, false, false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedCharacter(c.key, c.ctrl, c.alt, c.meta), c.typed) << c.key;
}

TEST(WebKeys, TheBrowserKeepsOnlyReloadItsFullScreenAndKeysTheGameDoesNotKnow) {
  for (const char* code : {"Tab", "Backspace", "F6", "F7", "F12", "ArrowUp", "ArrowDown", "Space", "Enter",
                           "AltLeft", "KeyR", "Digit1"})
    EXPECT_FALSE(LeaveToBrowser(code, VirtualKeyFromBrowser(code, ""))) << code;
  for (const char* code : {"F5", "F11", "Lang1"})
    EXPECT_TRUE(LeaveToBrowser(code, VirtualKeyFromBrowser(code, ""))) << code;
}

// The keys a controller holds as the game would see them.
class WebPad : public ::testing::Test {
 protected:
  void Update(int pad = 0) {
    std::vector<Event> out;
    reader.Update(pad, state, now, mapper, out);
    Apply(out);
  }
  void Apply(const std::vector<Event>& events) {
    for (const Event& e : events) {
      if (e.type == EventType::PadButton) {
        buttons.push_back(e.key);
        continue;
      }
      ASSERT_TRUE(e.type == EventType::KeyDown || e.type == EventType::KeyUp);
      EXPECT_TRUE(e.controller);
      if (e.type == EventType::KeyDown) presses.push_back(e.key);
      down[e.key] = e.type == EventType::KeyDown;
    }
  }
  std::vector<int> Held() const {
    std::vector<int> held;
    for (const auto& [key, isDown] : down)
      if (isDown) held.push_back(key);
    return held;
  }
  StandardPad state;
  PadReader reader;
  GamepadMapper mapper;
  std::map<int, bool> down;
  std::vector<int> presses;
  std::vector<int> buttons;  // the shared layout's buttons reported pressed
  uint32_t now = 5000;
};

TEST_F(WebPad, TheStandardMappingPlaysAsTheDesktopsControllers) {
  struct Case {
    int button;  // of the standard mapping
    std::vector<int> held;
  };
  const Case cases[] = {
      {0, {VK_RETURN}},  {1, {VK_ESCAPE}}, {2, {'R'}},       {3, {'X'}},       {6, {VK_TAB}},
      {7, {VK_CONTROL}}, {8, {}},          {9, {VK_ESCAPE}}, {10, {}},         {11, {}},
      {12, {VK_UP}},     {13, {VK_DOWN}},  {14, {VK_LEFT}},  {15, {VK_RIGHT}}, {16, {}},
  };
  for (const Case& c : cases) {
    state.pressed[c.button] = true;
    state.value[c.button] = 1.0;
    Update();
    EXPECT_EQ(Held(), c.held) << "button " << c.button;
    state.pressed[c.button] = false;
    state.value[c.button] = 0.0;
    Update();
    EXPECT_TRUE(Held().empty()) << "button " << c.button;
  }
  // The shoulders ask for the next and the previous weapon once per press.
  presses.clear();
  for (int shoulder : {5, 4}) {
    state.pressed[shoulder] = true;
    Update();
    Update();  // sampled again while held: nothing new
    state.pressed[shoulder] = false;
    Update();
  }
  EXPECT_EQ(presses, (std::vector<int>{VK_NEXT, VK_PRIOR}));
}

TEST_F(WebPad, SticksAndTriggersCountByHowFarTheyArePushed) {
  struct Step {
    int axis;  // 0..3 the sticks, 6 and 7 the triggers' values
    double value;
    std::vector<int> held;
  };
  // The stick's push point 12000 of 32767 lies between 0.3662 and 0.3663; the full one (26000) between
  // 0.7934 and 0.7935.
  const std::vector<Step> steps = {
      {0, 0.3662, {}},
      {0, -0.3663, {VK_SHIFT, VK_LEFT}},
      {0, -0.7934, {VK_SHIFT, VK_LEFT}},
      {0, -0.7935, {VK_LEFT}},
      {0, -1.0, {VK_LEFT}},
      {0, 0.0, {}},
      {1, -0.5, {VK_UP}},
      {1, 0.0, {}},
      {2, 0.9, {VK_MENU, VK_RIGHT}},
      {2, 0.0, {}},
      {3, 1.0, {}},
      {7, 0.3663, {VK_CONTROL}},
      {7, 0.0, {}},
      {6, 1.0, {VK_TAB}},
      {6, 0.0, {}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.axis < StandardPad::kAxes)
      state.axes[s.axis] = s.value;
    else
      state.value[s.axis] = s.value;
    Update();
    std::vector<int> want = s.held;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Held(), want) << "step " << i;
  }
  // A trigger that only says pressed counts as pushed all the way; a stick gone wild counts as resting.
  state.pressed[7] = true;
  state.axes[1] = std::numeric_limits<double>::quiet_NaN();
  Update();
  EXPECT_EQ(Held(), std::vector<int>{VK_CONTROL});
}

TEST_F(WebPad, AControllerThatLeavesOrAPageThatLosesTheFocusLetsGoOfItsKeys) {
  state.axes[1] = -1.0;
  Update(0);
  Update(1);
  state.pressed[0] = true;
  Update(1);
  EXPECT_EQ(Held(), (std::vector<int>{VK_RETURN, VK_UP}));
  std::vector<Event> out;
  reader.Removed(1, mapper, out);
  Apply(out);
  EXPECT_EQ(Held(), std::vector<int>{VK_UP});  // the first controller still holds it
  EXPECT_FALSE(reader.Knows(1));
  out.clear();
  reader.ReleaseAll(mapper, out);
  Apply(out);
  EXPECT_TRUE(Held().empty());
  // Still held after the focus came back: nothing until the stick moves again.
  state.pressed[0] = false;  // the A of the controller that left
  Update(0);
  EXPECT_TRUE(Held().empty());
  state.axes[1] = -0.9;
  Update(0);
  EXPECT_EQ(Held(), std::vector<int>{VK_UP});
}

// The player's choice reaches the browser's controllers as the desktop's: every button of the standard
// mapping is reported in the shared layout (the controls screen waits for one), and the keys the game
// hands the mapper are the ones the buttons press, a button held across the change included.
TEST_F(WebPad, ButtonsAreReportedInTheSharedLayoutAndPressThePlayersKeys) {
  const int shared[StandardPad::kButtons] = {
      PAD_A,
      PAD_B,
      PAD_X,
      PAD_Y,
      PAD_LEFT_SHOULDER,
      PAD_RIGHT_SHOULDER,
      PAD_LEFT_TRIGGER_PUSHED,
      PAD_RIGHT_TRIGGER_PUSHED,
      PAD_BACK,
      PAD_START,
      PAD_LEFT_STICK,
      PAD_RIGHT_STICK,
      PAD_DPAD_UP,
      PAD_DPAD_DOWN,
      PAD_DPAD_LEFT,
      PAD_DPAD_RIGHT,
      PAD_GUIDE,
  };
  for (int b = 0; b < StandardPad::kButtons; ++b) {
    buttons.clear();
    state.pressed[b] = true;
    state.value[b] = 1.0;
    Update();
    EXPECT_EQ(buttons, std::vector<int>{shared[b]}) << "button " << b;
    state.pressed[b] = false;
    state.value[b] = 0.0;
    Update();
  }

  // The player put fire on the left shoulder and nothing on the right trigger; the shoulder is held while
  // the keys change.
  ControllerKeys keys = StandardControllerKeys();
  state.pressed[4] = true;
  Update();
  EXPECT_EQ(Held(), std::vector<int>{VK_PRIOR});
  keys[PAD_LEFT_SHOULDER] = VK_CONTROL;
  keys[PAD_RIGHT_TRIGGER_PUSHED] = 0;
  std::vector<Event> out;
  mapper.SetButtonKeys(keys, now, out);
  Apply(out);
  EXPECT_EQ(Held(), std::vector<int>{VK_CONTROL});
  state.value[7] = 1.0;
  Update();
  EXPECT_EQ(Held(), std::vector<int>{VK_CONTROL});
  state.pressed[4] = false;
  state.value[7] = 0.0;
  Update();
  EXPECT_TRUE(Held().empty());
}

}  // namespace
}  // namespace platform::web
