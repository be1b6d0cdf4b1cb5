// Game controllers as keyboard keys. A controller produces exactly the key events a player at the keyboard
// would, so the game above the platform layer never knows which one is in use:
//
//   left stick, d-pad     Up / Down / Left / Right: walk and turn; a gentle push to the side turns slowly
//                         (Shift held with the arrow), and in menus they move the selection (held, they
//                         repeat like keys)
//   right stick, sideways step sideways (Alt held with Left / Right)
//   right trigger         fire (Ctrl held; hold it to charge a grenade throw)
//   left trigger          run (Tab held)
//   A / B                 Enter / Escape (choose, close a message; back)
//   X / Y                 R (reload) / X (silencer)
//   left / right shoulder the previous / next weapon owned (Page Up / Page Down)
//   Start                 Escape (the menu)
//
// That is the standard; the game hands the mapper the keys the player chose for the buttons in a mission
// (SetButtonKeys), and the mapper reports every button it sees pressed (a PadButton event), so the game
// can ask the player for one. The sticks stay as they are.
//
// The mapper is plain C++ fed with what a backend reads from its controllers (controller, button or axis in
// the standard layout below, value, time), so tests drive it without a controller. Several controllers may
// play at once; a key stays down while anything holds it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The buttons of a controller in the standard layout: four face buttons (A at the bottom, B on the right, X
// on the left, Y at the top), Back, Guide and Start, the two sticks pressed in, the shoulders and the
// d-pad. The numbers are those SDL gives its game controllers, so that backend hands them on as they are.
enum PadButton : int {
  PAD_A = 0,
  PAD_B = 1,
  PAD_X = 2,
  PAD_Y = 3,
  PAD_BACK = 4,
  PAD_GUIDE = 5,
  PAD_START = 6,
  PAD_LEFT_STICK = 7,
  PAD_RIGHT_STICK = 8,
  PAD_LEFT_SHOULDER = 9,
  PAD_RIGHT_SHOULDER = 10,
  PAD_DPAD_UP = 11,
  PAD_DPAD_DOWN = 12,
  PAD_DPAD_LEFT = 13,
  PAD_DPAD_RIGHT = 14,
  PAD_MISC = 15,  // a share or capture button
  PAD_PADDLE1 = 16,
  PAD_PADDLE2 = 17,
  PAD_PADDLE3 = 18,
  PAD_PADDLE4 = 19,
  PAD_TOUCHPAD = 20,
  // The triggers, pushed past the point where they count, are buttons too: a player may give them any
  // action.
  PAD_LEFT_TRIGGER_PUSHED = 21,
  PAD_RIGHT_TRIGGER_PUSHED = 22,
  PAD_BUTTON_COUNT = 23,
  PAD_NONE = -1,
};
static_assert(PAD_BUTTON_COUNT == kControllerButtons, "a key for every button");

// The keys of the layout above: A Enter, B and Start Escape, X R, Y X, the d-pad the arrows, the triggers
// Tab and Ctrl, the shoulders Page Up and Page Down; nothing for the rest.
ControllerKeys StandardControllerKeys();

// The axes: the sticks from -32768 to 32767 (left and up negative), the triggers from 0 (let go) to 32767.
enum PadAxis : int {
  PAD_LEFT_X = 0,
  PAD_LEFT_Y = 1,
  PAD_RIGHT_X = 2,
  PAD_RIGHT_Y = 3,
  PAD_LEFT_TRIGGER = 4,
  PAD_RIGHT_TRIGGER = 5,
};

class GamepadMapper {
 public:
  // Stick and trigger travel (of 32767) at which a direction counts as pushed, and below which it counts
  // as let go again; the gap keeps a stick resting near the edge from chattering.
  static constexpr int kPushAt = 12000;
  static constexpr int kReleaseAt = 8000;
  // From here on a sideways push of the left stick turns at full speed.
  static constexpr int kFullAt = 26000;
  static constexpr int kFullReleaseAt = 23000;
  // Held directions repeat like keys of a keyboard: first after this delay, then at this interval.
  static constexpr uint32_t kRepeatDelayMs = 400;
  static constexpr uint32_t kRepeatIntervalMs = 100;

  // `pad` tells the controllers apart (any number the backend keeps for one); `button` is a PadButton,
  // `axis` a PadAxis.
  void Button(int pad, int button, bool down, uint32_t now, std::vector<Event>& out);
  void Axis(int pad, int axis, int value, uint32_t now, std::vector<Event>& out);
  // The controller is gone: everything it held is let go.
  void Removed(int pad, std::vector<Event>& out);
  // Lets go of everything every controller holds (the window lost the focus, and with it the controllers'
  // further events); a control still held must be pressed again.
  void ReleaseAll(std::vector<Event>& out);
  // The repeats of held directions that are due by `now`.
  void Repeat(uint32_t now, std::vector<Event>& out);
  // The keys the buttons press from now on; buttons held now let go of their old keys and press the new.
  void SetButtonKeys(const ControllerKeys& keys, uint32_t now, std::vector<Event>& out);

  // How many controls hold the key now (for tests).
  int Holders(int virtualKey) const;

 private:
  // One thing on a controller that can hold keys: a button, or one side of an axis.
  struct Control {
    int pad;
    int id;  // a button, or kAxisBase + axis
    bool operator<(const Control& o) const { return pad != o.pad ? pad < o.pad : id < o.id; }
  };
  static constexpr int kAxisBase = 100;

  // A button (or a trigger as a button) went down or up.
  void ButtonState(int pad, int button, bool down, uint32_t now, std::vector<Event>& out);
  // The keys a button presses now.
  std::vector<int> KeysOf(int button) const;
  void Hold(const Control& control, const std::vector<int>& keys, uint32_t now, std::vector<Event>& out);
  void Press(int key, uint32_t now, std::vector<Event>& out);
  void Release(int key, std::vector<Event>& out);

  std::map<Control, std::vector<int>> held_;  // the keys each control holds now
  std::map<Control, int> axisLevel_;          // 0 at rest, 1 pushed, 2 pushed all the way; by sign
  std::set<Control> buttonsDown_;             // the triggers pushed among them, as buttons
  ControllerKeys buttonKeys_ = StandardControllerKeys();
  int holders_[256] = {};
  std::map<int, uint32_t> nextRepeat_;  // held direction keys and when they repeat next
};

}  // namespace platform
