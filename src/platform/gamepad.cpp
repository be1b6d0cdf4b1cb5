#include "platform/gamepad.h"

#include <cstdlib>

#include "platform/virtual_keys.h"

namespace platform {

namespace {

bool IsArrow(int key) {
  return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// The keys a button holds while it is down; empty for buttons that hold nothing.
std::vector<int> ButtonKeys(int button) {
  switch (button) {
    case PAD_A:
      return {VK_RETURN};
    case PAD_B:
    case PAD_START:
      return {VK_ESCAPE};
    case PAD_X:
      return {'R'};
    case PAD_Y:
      return {'X'};
    case PAD_DPAD_UP:
      return {VK_UP};
    case PAD_DPAD_DOWN:
      return {VK_DOWN};
    case PAD_DPAD_LEFT:
      return {VK_LEFT};
    case PAD_DPAD_RIGHT:
      return {VK_RIGHT};
    default:
      return {};
  }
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
    case PAD_LEFT_TRIGGER:
      return negative ? std::vector<int>{} : std::vector<int>{VK_TAB};
    case PAD_RIGHT_TRIGGER:
      return negative ? std::vector<int>{} : std::vector<int>{VK_CONTROL};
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

void GamepadMapper::Button(int pad, int button, bool down, uint32_t now, std::vector<Event>& out) {
  const Control control{pad, button};
  // Buttons do not repeat, but a controller that comes back may report a button twice.
  if (down == (buttonsDown_.count(control) != 0)) return;
  if (down) {
    buttonsDown_.insert(control);
  } else {
    buttonsDown_.erase(control);
  }
  if (button == PAD_RIGHT_SHOULDER || button == PAD_LEFT_SHOULDER) {
    if (down) {
      const int key = button == PAD_RIGHT_SHOULDER ? VK_NEXT : VK_PRIOR;
      out.push_back(KeyEvent(EventType::KeyDown, key));
      out.push_back(KeyEvent(EventType::KeyUp, key));
    }
    return;
  }
  Hold(control, down ? ButtonKeys(button) : std::vector<int>{}, now, out);
}

void GamepadMapper::Axis(int pad, int axis, int value, uint32_t now, std::vector<Event>& out) {
  const Control control{pad, kAxisBase + axis};
  auto found = axisLevel_.find(control);
  const int before = found == axisLevel_.end() ? 0 : found->second;
  const int level = AxisLevel(before, value);
  if (level == before) return;
  axisLevel_[control] = level;
  Hold(control, AxisKeys(axis, level), now, out);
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
