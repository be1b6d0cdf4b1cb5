#include "platform/web/pad_reader.h"

#include <algorithm>
#include <cmath>

namespace platform::web {

namespace {

// The standard mapping's buttons in the shared layout; -1 for the triggers, which are axes there.
constexpr int kButtonOf[StandardPad::kButtons] = {
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_LEFT_SHOULDER,
    PAD_RIGHT_SHOULDER,
    -1,
    -1,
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
constexpr int kLeftTrigger = 6;
constexpr int kRightTrigger = 7;

// -1..1 as the stick travel the mapper counts in.
int Travel(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

}  // namespace

PadReader::Controls PadReader::Read(const StandardPad& state) {
  Controls c;
  for (int i = 0; i < StandardPad::kButtons; ++i)
    if (kButtonOf[i] >= 0) c.buttons[kButtonOf[i]] = state.pressed[i];
  for (int i = 0; i < StandardPad::kAxes; ++i) c.axes[PAD_LEFT_X + i] = Travel(state.axes[i]);
  // A trigger that only says pressed (no value) is pushed all the way.
  const auto trigger = [&](int i) { return std::max(Travel(state.value[i]), state.pressed[i] ? 32767 : 0); };
  c.axes[PAD_LEFT_TRIGGER] = trigger(kLeftTrigger);
  c.axes[PAD_RIGHT_TRIGGER] = trigger(kRightTrigger);
  return c;
}

void PadReader::Update(int pad, const StandardPad& state, uint32_t now, GamepadMapper& mapper,
                       std::vector<Event>& out) {
  const Controls next = Read(state);
  Controls& last = seen_[pad];
  for (int b = 0; b <= PAD_DPAD_RIGHT; ++b) {
    if (next.buttons[b] != last.buttons[b]) mapper.Button(pad, b, next.buttons[b], now, out);
  }
  for (int a = 0; a <= PAD_RIGHT_TRIGGER; ++a) {
    if (next.axes[a] != last.axes[a]) mapper.Axis(pad, a, next.axes[a], now, out);
  }
  last = next;
}

void PadReader::Removed(int pad, GamepadMapper& mapper, std::vector<Event>& out) {
  if (seen_.erase(pad) != 0) mapper.Removed(pad, out);
}

void PadReader::ReleaseAll(GamepadMapper& mapper, std::vector<Event>& out) {
  // The reader keeps what it saw last, so a control still held counts again only once it moves.
  mapper.ReleaseAll(out);
}

}  // namespace platform::web
