// When the browser's animation frames should run a frame of the game. The game steps every 30 ms; the
// browser calls the page once per picture the screen shows, every 16.7 ms on most screens. Running the
// game at the first animation frame after its step is due would hold every step until the second
// animation frame (33.3 ms, a tenth slower than on the desktop), so the pacer keeps the steps' own
// schedule: a step runs at the animation frame nearest to its time, at most one per animation frame, and
// a page that was held up (a hidden tab, a slow frame) goes on from now instead of catching up.
#pragma once

#include "platform/platform.h"

namespace platform::web {

class FramePacer {
 public:
  static constexpr double kStepMs = kFrameMilliseconds;
  // Animation frames further apart than this are a pause, not the screen's rhythm.
  static constexpr double kPauseMs = 100.0;

  // Called once per animation frame with its time in milliseconds; true when a step of the game is due.
  bool Due(double nowMs);

 private:
  bool started_ = false;
  double last_ = 0;
  double credit_ = 0;              // time owed to the steps: a step is due once it has almost kStepMs
  double interval_ = 1000.0 / 60;  // between animation frames, as seen lately
};

}  // namespace platform::web
