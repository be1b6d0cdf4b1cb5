// Controllers as the browser's Gamepad API shows them, turned into the shared mapper's standard layout.
// The browser gives no events for a controller's buttons and sticks: the page samples every controller once
// per animation frame, and the reader hands the mapper what changed since the last look. Plain C++, so
// tests feed it made-up controllers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/gamepad.h"
#include "platform/platform.h"

namespace platform::web {

// One controller in the Gamepad API's standard mapping: buttons 0..3 the face buttons (bottom, right,
// left, top), 4 and 5 the shoulders, 6 and 7 the triggers (with values from 0 to 1), 8 Back, 9 Start,
// 10 and 11 the sticks pressed in, 12..15 the d-pad (up, down, left, right), 16 Guide; axes 0 and 1 the
// left stick, 2 and 3 the right one, from -1 to 1 with left and up negative.
struct StandardPad {
  static constexpr int kButtons = 17;
  static constexpr int kAxes = 4;
  bool pressed[kButtons] = {};
  double value[kButtons] = {};
  double axes[kAxes] = {};
};

class PadReader {
 public:
  // The state of controller `pad` now; the mapper hears of every button and axis that moved.
  void Update(int pad, const StandardPad& state, uint32_t now, GamepadMapper& mapper,
              std::vector<Event>& out);
  // Controller `pad` is gone (unplugged, or no longer in the standard mapping).
  void Removed(int pad, GamepadMapper& mapper, std::vector<Event>& out);
  // Every controller let go (the page lost the focus): a control held now must move to count again.
  void ReleaseAll(GamepadMapper& mapper, std::vector<Event>& out);
  bool Knows(int pad) const { return seen_.count(pad) != 0; }

 private:
  struct Controls {
    bool buttons[PAD_DPAD_RIGHT + 1] = {};
    int axes[PAD_RIGHT_TRIGGER + 1] = {};
  };
  static Controls Read(const StandardPad& state);
  std::map<int, Controls> seen_;
};

}  // namespace platform::web
