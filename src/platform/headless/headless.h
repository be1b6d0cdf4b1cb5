// The headless backend: everything in memory. A back buffer of any pitch (640 or wider) in 5-6-5 or
// 5-5-5 format, a scripted event queue, a clock that moves only when told, and sound buffers that record
// what the game asked of them. Tests, benchmarks and the --headless script mode run on it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

struct HeadlessConfig {
  int pitch = 640;           // pixels per row, at least 640
  bool rgb555 = false;       // 5-5-5 instead of 5-6-5
  bool rgb = true;           // false: a display without RGB masks
  bool windowFails = false;  // the main window cannot be created
  bool sound = true;         // false: no sound device
  uint32_t startTicks = 0;   // the clock's first reading
  int64_t calendarSeconds = 1;
};

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay(int pitch, bool rgb555, bool rgb);
  bool Lock(uint16_t** pixels, int* pitch) override;
  void Unlock() override;
  void Flip() override { ++flips; }
  bool IsLost() override { return lost; }
  void Restore() override {
    lost = false;
    ++restores;
  }
  PixelFormat Format() const override { return format_; }

  int Pitch() const { return pitch_; }
  uint16_t Pixel(int x, int y) const { return pixels_[size_t(y) * pitch_ + x]; }
  uint16_t* Pixels() { return pixels_.data(); }
  const std::vector<uint16_t>& Buffer() const { return pixels_; }

  int flips = 0;
  int restores = 0;
  int locks = 0;
  bool locked = false;
  bool lost = false;

 private:
  int pitch_;
  PixelFormat format_;
  std::vector<uint16_t> pixels_;
};

struct SoundCall {
  enum Kind { Play, Stop, SetPosition };
  int buffer = 0;  // number of the buffer, in creation order from 1
  Kind kind = Play;
  bool loop = false;
  uint32_t position = 0;
};

class HeadlessSoundDevice : public SoundDevice {
 public:
  std::unique_ptr<SoundBuffer> CreateBuffer(const uint8_t* format, size_t formatSize,
                                            uint32_t bytes) override;
  // Nothing mixes here: the stream and the volumes are kept for whoever looks (a test pulls the stream's
  // frames itself).
  void SetStream(std::shared_ptr<SoundStream> s, uint32_t rate) override {
    stream = std::move(s);
    streamRate = rate;
  }
  void SetVolumes(float effects, float music) override {
    effectsVolume = effects;
    musicVolume = music;
  }
  std::shared_ptr<std::vector<SoundCall>> log = std::make_shared<std::vector<SoundCall>>();
  int buffersCreated = 0;
  std::shared_ptr<SoundStream> stream;
  uint32_t streamRate = 0;
  float effectsVolume = 1.0f;
  float musicVolume = 1.0f;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(const HeadlessConfig& config)
      : clock(config.startTicks), calendar(config.calendarSeconds) {}
  bool PollEvent(Event& event) override;
  // Returns at once (the clock only moves when the test moves it), but keeps what was asked.
  void WaitEvent(uint32_t timeoutMs) override {
    waits += 1;
    lastWaitMs = timeoutMs;
  }
  void PostQuit(int code) override;
  uint32_t TickCount() override { return clock; }
  int64_t CalendarSeconds() override { return calendar; }
  void Sleep(uint32_t ms) override { clock += ms; }
  void DebugOutput(const char* text) override { debugLines.emplace_back(text); }
  // Kept for the tests, and written to the standard error as the SDL backend does, so that a headless
  // run says why it ended.
  void MessageBox(const char* text, const char* caption) override {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    messageBoxes.emplace_back(text, caption);
  }
  bool AltDown() override { return altDown; }
  void ShowCursor(bool show) override { cursorShown = show; }
  void SetControllerKeys(const ControllerKeys& keys) override {
    controllerKeys = keys;
    ++controllerKeysSet;
  }

  void Push(const Event& e) { queue.push_back(e); }
  void PushKeyDown(int vk) { queue.push_back(Event{EventType::KeyDown, vk, false, 0}); }
  void PushKeyUp(int vk) { queue.push_back(Event{EventType::KeyUp, vk, false, 0}); }
  void PushMouseMove(int x, int y) {
    Event e;
    e.type = EventType::MouseMove;
    e.x = x;
    e.y = y;
    queue.push_back(e);
  }
  void PushMouseButton(int button, bool pressed, int x, int y) {
    Event e;
    e.type = EventType::MouseButton;
    e.key = button;
    e.pressed = pressed;
    e.x = x;
    e.y = y;
    queue.push_back(e);
  }
  void PushMouseWheel(int steps) {
    Event e;
    e.type = EventType::MouseWheel;
    e.wheel = steps;
    queue.push_back(e);
  }

  std::deque<Event> queue;
  uint32_t clock;
  int64_t calendar;
  bool altDown = false;
  bool cursorShown = true;
  // The controller keys the game asked for last (none until it asks), and how often it asked.
  ControllerKeys controllerKeys{};
  int controllerKeysSet = 0;
  int waits = 0;
  uint32_t lastWaitMs = 0;
  std::vector<std::string> debugLines;
  std::vector<std::pair<std::string, std::string>> messageBoxes;
};

// The factory; it keeps plain pointers to what it made so tests and the script runner can reach them.
class HeadlessBackend : public BackendFactory {
 public:
  explicit HeadlessBackend(HeadlessConfig config = {}) : config_(config) {}
  std::unique_ptr<Host> CreateMainWindow() override;
  std::unique_ptr<Display> SetupDisplay() override;
  std::unique_ptr<SoundDevice> SetupSound() override;
  void MessageBoxWithoutOwner(const char* text, const char* caption) override {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    messageBoxes.emplace_back(text, caption);
  }

  HeadlessHost* host = nullptr;
  HeadlessDisplay* display = nullptr;
  HeadlessSoundDevice* sound = nullptr;
  std::vector<std::pair<std::string, std::string>> messageBoxes;

 private:
  HeadlessConfig config_;
};

}  // namespace platform::headless
