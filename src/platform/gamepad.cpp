#include "platform/gamepad.h"

#include <cstdlib>

#include "platform/virtual_keys.h"

namespace platform {

namespace {

bool IsArrow(int key) {
  return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// How far an axis is pushed, with the sign of its direction: 0 at rest, 1 pushed, 2 pushed all the way.
// `current` is the level it had, so that letting go takes a little more than pushing did.
int AxisLevel(int current, int value) {
  const int sign = value < 0 ? -1 : 1;
  const int travel = std::abs(value);
  int level = std::abs(current);
  if (level != 0 && sign != (current < 0 ? -1 : 1)) {
    // Over to the other side in one move: judged afresh.
    if (travel < GamepadMapper::kPushAt) return 0;
    level = 0;
  }
  if (level == 0) {
    if (travel < GamepadMapper::kPushAt) return 0;
    return sign * (travel >= GamepadMapper::kFullAt ? 2 : 1);
  }
  if (travel < GamepadMapper::kReleaseAt) return 0;
  const int fullAt = level == 2 ? GamepadMapper::kFullReleaseAt : GamepadMapper::kFullAt;
  return sign * (travel >= fullAt ? 2 : 1);
}

// The keys an axis holds at a level.
std::vector<int> AxisKeys(int axis, int level) {
  if (level == 0) return {};
  const bool negative = level < 0;
  switch (axis) {
    case PAD_LEFT_X: {
      const int arrow = negative ? VK_LEFT : VK_RIGHT;
      if (std::abs(level) == 1) return {VK_SHIFT, arrow};  // a gentle push turns slowly
      return {arrow};
    }
    case PAD_LEFT_Y:
      return {negative ? VK_UP : VK_DOWN};
    case PAD_RIGHT_X:
      return {VK_MENU, negative ? VK_LEFT : VK_RIGHT};  // Alt with an arrow: a step sideways
    default:
      return {};
  }
}

Event KeyEvent(EventType type, int key) {
  Event event;
  event.type = type;
  event.key = key;
  event.controller = true;
  return event;
}

}  // namespace

ControllerKeys StandardControllerKeys() {
  ControllerKeys keys{};
  keys[PAD_A] = VK_RETURN;
  keys[PAD_B] = VK_ESCAPE;
  keys[PAD_START] = VK_ESCAPE;
  keys[PAD_X] = 'R';
  keys[PAD_Y] = 'X';
  keys[PAD_DPAD_UP] = VK_UP;
  keys[PAD_DPAD_DOWN] = VK_DOWN;
  keys[PAD_DPAD_LEFT] = VK_LEFT;
  keys[PAD_DPAD_RIGHT] = VK_RIGHT;
  keys[PAD_LEFT_TRIGGER_PUSHED] = VK_TAB;
  keys[PAD_RIGHT_TRIGGER_PUSHED] = VK_CONTROL;
  keys[PAD_LEFT_SHOULDER] = VK_PRIOR;
  keys[PAD_RIGHT_SHOULDER] = VK_NEXT;
  return keys;
}

void GamepadMapper::Button(int pad, int button, bool down, uint32_t now, std::vector<Event>& out) {
  // The triggers are axes; a backend that reports them as buttons as well is heard once.
  if (button < 0 || button >= PAD_BUTTON_COUNT || button == PAD_LEFT_TRIGGER_PUSHED ||
      button == PAD_RIGHT_TRIGGER_PUSHED)
    return;
  ButtonState(pad, button, down, now, out);
}

void GamepadMapper::ButtonState(int pad, int button, bool down, uint32_t now, std::vector<Event>& out) {
  const Control control{pad, button};
  // Buttons do not repeat, but a controller that comes back may report a button twice.
  if (down == (buttonsDown_.count(control) != 0)) return;
  if (down) {
    buttonsDown_.insert(control);
  } else {
    buttonsDown_.erase(control);
  }
  Hold(control, down ? KeysOf(button) : std::vector<int>{}, now, out);
  if (down) {
    Event pressed;
    pressed.type = EventType::PadButton;
    pressed.key = button;
    out.push_back(pressed);
  }
}

std::vector<int> GamepadMapper::KeysOf(int button) const {
  const int key = button >= 0 && button < PAD_BUTTON_COUNT ? buttonKeys_[size_t(button)] : 0;
  return key > 0 && key < 256 ? std::vector<int>{key} : std::vector<int>{};
}

void GamepadMapper::Axis(int pad, int axis, int value, uint32_t now, std::vector<Event>& out) {
  const Control control{pad, kAxisBase + axis};
  auto found = axisLevel_.find(control);
  const int before = found == axisLevel_.end() ? 0 : found->second;
  const int level = AxisLevel(before, value);
  if (level == before) return;
  axisLevel_[control] = level;
  if (axis == PAD_LEFT_TRIGGER || axis == PAD_RIGHT_TRIGGER) {
    // A trigger is a button that counts as pressed from the push point on (and a trigger reports no
    // negative travel).
    ButtonState(pad, axis == PAD_LEFT_TRIGGER ? PAD_LEFT_TRIGGER_PUSHED : PAD_RIGHT_TRIGGER_PUSHED, level > 0,
                now, out);
    return;
  }
  Hold(control, AxisKeys(axis, level), now, out);
}

void GamepadMapper::SetButtonKeys(const ControllerKeys& keys, uint32_t now, std::vector<Event>& out) {
  buttonKeys_ = keys;
  for (const Control& control : buttonsDown_) Hold(control, KeysOf(control.id), now, out);
}

void GamepadMapper::Removed(int pad, std::vector<Event>& out) {
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->first.pad != pad) {
      ++it;
      continue;
    }
    for (int key : it->second) Release(key, out);
    it = held_.erase(it);
  }
  std::erase_if(axisLevel_, [pad](const auto& entry) { return entry.first.pad == pad; });
  std::erase_if(buttonsDown_, [pad](const Control& control) { return control.pad == pad; });
}

void GamepadMapper::ReleaseAll(std::vector<Event>& out) {
  for (const auto& [control, keys] : held_) {
    for (int key : keys) Release(key, out);
  }
  held_.clear();
  axisLevel_.clear();
  buttonsDown_.clear();
}

void GamepadMapper::Repeat(uint32_t now, std::vector<Event>& out) {
  for (auto& [key, due] : nextRepeat_) {
    // Tick counts wrap around: "due has come" is a difference below half the range.
    if (now - due >= 0x80000000u) continue;
    out.push_back(KeyEvent(EventType::KeyDown, key));
    due += kRepeatIntervalMs;
    // After a long stall one repeat is enough; no burst to catch up.
    if (now - due < 0x80000000u) due = now + kRepeatIntervalMs;
  }
}

int GamepadMapper::Holders(int virtualKey) const {
  return virtualKey >= 0 && virtualKey < 256 ? holders_[virtualKey] : 0;
}

void GamepadMapper::Hold(const Control& control, const std::vector<int>& keys, uint32_t now,
                         std::vector<Event>& out) {
  std::vector<int>& held = held_[control];
  auto has = [](const std::vector<int>& list, int key) {
    for (int k : list)
      if (k == key) return true;
    return false;
  };
  for (int key : held)
    if (!has(keys, key)) Release(key, out);
  for (int key : keys)
    if (!has(held, key)) Press(key, now, out);
  held = keys;
  if (held.empty()) held_.erase(control);
}

void GamepadMapper::Press(int key, uint32_t now, std::vector<Event>& out) {
  if (holders_[key]++ != 0) return;
  out.push_back(KeyEvent(EventType::KeyDown, key));
  if (IsArrow(key)) nextRepeat_[key] = now + kRepeatDelayMs;
}

void GamepadMapper::Release(int key, std::vector<Event>& out) {
  if (holders_[key] == 0 || --holders_[key] != 0) return;
  out.push_back(KeyEvent(EventType::KeyUp, key));
  nextRepeat_.erase(key);
}

}  // namespace platform
