#include "platform/web/frame_pacer.h"

#include <algorithm>

namespace platform::web {

bool FramePacer::Due(double nowMs) {
  if (!started_) {
    started_ = true;
    last_ = nowMs;
    credit_ = 0;
    return true;  // the first picture at once
  }
  // A clock that goes back (it should not) counts as standing still.
  const double elapsed = std::max(nowMs - last_, 0.0);
  last_ = std::max(last_, nowMs);
  if (elapsed >= kPauseMs) {
    // A pause (a hidden tab, a page held up): one step now, and the schedule goes on from here.
    credit_ = 0;
    return true;
  }
  // The screen's own rhythm, followed slowly so that one late animation frame does not upset it.
  interval_ += (elapsed - interval_) / 8;
  credit_ = std::min(credit_ + elapsed, kStepMs + interval_ / 2);
  // Due when this animation frame is nearer to the step's time than the next one will be.
  if (credit_ < kStepMs - interval_ / 2) return false;
  credit_ -= kStepMs;
  return true;
}

}  // namespace platform::web
