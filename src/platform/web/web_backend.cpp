#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <set>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/gamepad.h"
#include "platform/mixer.h"
#include "platform/virtual_keys.h"
#include "platform/web/keys.h"
#include "platform/web/pad_reader.h"

// The page's side, in library_quarzel.js.
extern "C" {
void quarzel_web_install_page();
void quarzel_web_present(const uint8_t* rgba);
void quarzel_web_show_cursor(int show);
void quarzel_web_message(const char* text, const char* caption);
void quarzel_web_toggle_fullscreen();
void quarzel_web_paused(int paused);
int quarzel_web_canvas_focused();
int quarzel_web_audio_open(int frames);
void quarzel_web_audio_close();
char* quarzel_web_parameter(const char* name);
void quarzel_web_ready();
void quarzel_web_status(const char* text);
void quarzel_web_ended(int code);
}

namespace platform::web {

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr const char* kCanvas = "#canvas";
// The main loop's step: a frame of the game is due one frame length after the last one.
constexpr uint32_t kStepMs = kFrameMilliseconds;
// Web Audio asks for this many frames at a time: 43 ms at 48 kHz, enough that a busy animation frame never
// leaves it without sound.
constexpr int kAudioFrames = 2048;

class WebHost;
WebHost* currentHost = nullptr;

uint32_t RealMilliseconds() {
  return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

class WebHost final : public Host {
 public:
  WebHost() {
    currentHost = this;
    emscripten_set_keydown_callback(kCanvas, this, EM_TRUE, &WebHost::OnKey);
    emscripten_set_keyup_callback(kCanvas, this, EM_TRUE, &WebHost::OnKey);
    emscripten_set_focus_callback(kCanvas, this, EM_TRUE, &WebHost::OnFocus);
    emscripten_set_blur_callback(kCanvas, this, EM_TRUE, &WebHost::OnFocus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebHost::OnVisibility);
    quarzel_web_install_page();
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
      visible_ = !visibility.hidden;
  }

  ~WebHost() override {
    emscripten_set_keydown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    if (currentHost == this) currentHost = nullptr;
  }

  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  bool PollEvent(Event& event) override {
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
  }

  // The browser cannot wait: the loop has done what there was to do in this animation frame.
  void WaitEvent(uint32_t) override { waiting_ = true; }

  void PostQuit(int code) override {
    Event event;
    event.type = EventType::Quit;
    event.code = code;
    queue_.push_back(event);
  }

  uint32_t TickCount() override { return clock_; }
  int64_t CalendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  void Sleep(uint32_t) override {}  // never blocks the page

  void DebugOutput(const char* text) override {
    if (debug_ && text != nullptr) std::fputs(text, stdout);
  }

  void MessageBox(const char* text, const char* caption) override {
    quarzel_web_message(Cp1252ToUtf8(text ? text : "").c_str(), Cp1252ToUtf8(caption ? caption : "").c_str());
  }

  bool AltDown() override { return held_.count(VK_MENU) != 0; }
  void ShowCursor(bool show) override { quarzel_web_show_cursor(show ? 1 : 0); }

  // The player's buttons: a button held now lets go of its old key and presses the new one at once.
  void SetControllerKeys(const ControllerKeys& keys) override {
    scratch_.clear();
    pads_.SetButtonKeys(keys, RealMilliseconds(), scratch_);
    queue_.insert(queue_.end(), scratch_.begin(), scratch_.end());
  }

  void BeginFrame(bool step) {
    waiting_ = false;
    if (step) clock_ += kStepMs;
    scratch_.clear();
    const uint32_t now = RealMilliseconds();
    if (active_) SampleControllers(now, scratch_);
    pads_.Repeat(now, scratch_);
    queue_.insert(queue_.end(), scratch_.begin(), scratch_.end());
  }
  bool Waiting() const { return waiting_ && queue_.empty(); }

  // The mouse over the page's picture, from library_quarzel.js: 0 moved, 1 pressed, 2 let go, 3 the wheel
  // turned `x` steps.
  void Mouse(int kind, int x, int y, int button) {
    Event event;
    event.x = x;
    event.y = y;
    switch (kind) {
      case 0:
        event.type = EventType::MouseMove;
        break;
      case 1:
      case 2:
        if (button != MOUSE_LEFT && button != MOUSE_RIGHT) return;
        event.type = EventType::MouseButton;
        event.key = button;
        event.pressed = kind == 1;
        break;
      case 3:
        if (x == 0) return;
        event = Event{};
        event.type = EventType::MouseWheel;
        event.wheel = x;
        break;
      default:
        return;
    }
    queue_.push_back(event);
  }

 private:
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return static_cast<WebHost*>(user)->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, *e) ? EM_TRUE : EM_FALSE;
  }

  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    auto* host = static_cast<WebHost*>(user);
    host->focused_ = type == EMSCRIPTEN_EVENT_FOCUS;
    host->UpdateActive();
    return EM_FALSE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* host = static_cast<WebHost*>(user);
    host->visible_ = !e->hidden;
    host->UpdateActive();
    return EM_FALSE;
  }

  // True when the browser must not act on the key as well.
  bool Key(bool down, const EmscriptenKeyboardEvent& e) {
    const std::string_view code(e.code);
    // Alt+Enter belongs to the page, as to the window on the desktop: the game never sees that Enter.
    // Full screen is granted only while the key's own event runs, so it is asked for here and now.
    if (code == "Enter" || code == "NumpadEnter") {
      if (down && e.altKey && !e.ctrlKey && !e.metaKey) {
        if (!e.repeat) quarzel_web_toggle_fullscreen();
        swallowed_ = std::string(code);
        return true;
      }
      if (!down && code == swallowed_) {
        swallowed_.clear();
        return true;
      }
    }
    const int vk = VirtualKeyFromBrowser(code, e.key);
    if (vk != 0) {
      Push(down ? EventType::KeyDown : EventType::KeyUp, vk);
      if (down) {
        held_.insert(vk);
        for (char c : TypedCharacter(e.key, e.ctrlKey, e.altKey, e.metaKey))
          Push(EventType::Text, static_cast<unsigned char>(c));
      } else {
        held_.erase(vk);
      }
    }
    return !LeaveToBrowser(code, vk);
  }

  // The game runs while its canvas has the keyboard and the page can be seen, like a window in front.
  void UpdateActive() {
    const bool active = focused_ && visible_;
    if (active == active_) return;
    active_ = active;
    if (!active) {
      // Keys let go elsewhere never reach the canvas: everything held is let go now.
      for (int vk : held_) Push(EventType::KeyUp, vk);
      held_.clear();
      scratch_.clear();
      reader_.ReleaseAll(pads_, scratch_);
      queue_.insert(queue_.end(), scratch_.begin(), scratch_.end());
    }
    Event event;
    event.type = EventType::Activate;
    event.active = active;
    queue_.push_back(event);
    quarzel_web_paused(active ? 0 : 1);
  }

  void SampleControllers(uint32_t now, std::vector<Event>& out) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    std::set<int> present;
    for (int i = 0; i < count; ++i) {
      EmscriptenGamepadEvent pad;
      if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
      // Only controllers the browser lays out in the standard mapping: their buttons are known.
      if (std::strcmp(pad.mapping, "standard") != 0) continue;
      StandardPad state;
      for (int b = 0; b < StandardPad::kButtons && b < pad.numButtons; ++b) {
        state.pressed[b] = pad.digitalButton[b] != 0;
        state.value[b] = pad.analogButton[b];
      }
      for (int a = 0; a < StandardPad::kAxes && a < pad.numAxes; ++a) state.axes[a] = pad.axis[a];
      present.insert(i);
      reader_.Update(i, state, now, pads_, out);
    }
    for (int i : seen_)
      if (present.count(i) == 0) reader_.Removed(i, pads_, out);
    seen_ = std::move(present);
  }

  void Push(EventType type, int key) {
    Event event;
    event.type = type;
    event.key = key;
    queue_.push_back(event);
  }

  std::deque<Event> queue_;
  std::vector<Event> scratch_;
  std::set<int> held_;     // keys down as the canvas heard them
  std::string swallowed_;  // the Enter of an Alt+Enter, until it is let go
  GamepadMapper pads_;
  PadReader reader_;
  std::set<int> seen_;  // controllers in the last sample
  uint32_t clock_ = 0;
  bool waiting_ = false;
  bool focused_ = true;  // the page gives the canvas the keyboard as the game starts
  bool visible_ = true;
  bool active_ = true;
  bool debug_ = !PageParameter("debug").empty();
};

class WebDisplay final : public Display {
 public:
  WebDisplay()
      : pixels_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0),
        rgba_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u) {}

  bool Lock(uint16_t** pixels, int* pitch) override {
    *pixels = pixels_.data();
    *pitch = kScreenWidth;
    return true;
  }
  void Unlock() override {}

  void Flip() override {
    // 5-6-5 to the canvas's bytes (red, green, blue, opaque), each field spread over eight bits.
    const size_t n = pixels_.size();
    for (size_t i = 0; i < n; ++i) {
      const uint32_t p = pixels_[i];
      const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
      rgba_[i] =
          ((r << 3) | (r >> 2)) | (((g << 2) | (g >> 4)) << 8) | (((b << 3) | (b >> 2)) << 16) | 0xFF000000u;
    }
    quarzel_web_present(reinterpret_cast<const uint8_t*>(rgba_.data()));
  }

  bool IsLost() override { return false; }  // a 2D canvas keeps its pixels
  void Restore() override {}
  PixelFormat Format() const override { return PixelFormat{true, 0xF800, 0x07E0, 0x001F}; }

 private:
  std::vector<uint16_t> pixels_;
  std::vector<uint32_t> rgba_;
};

// The voices and the music Web Audio's callback mixes; shared with the buffers, which may outlive the
// device.
struct AudioCore {
  uint32_t rate = 0;
  std::vector<MixVoice*> voices;
  std::unique_ptr<MixStream> stream;  // the music, when there is any
  MixLevels levels;
  std::vector<int16_t> out;
  std::vector<int32_t> scratch;
};
std::shared_ptr<AudioCore> audioCore;

// One thread runs the page, Web Audio's callback included: the buffers are written in place.
class WebSoundBuffer final : public SoundBuffer {
 public:
  WebSoundBuffer(std::shared_ptr<AudioCore> core, std::unique_ptr<MixVoice> voice)
      : core_(std::move(core)), voice_(std::move(voice)) {
    core_->voices.push_back(voice_.get());
  }
  ~WebSoundBuffer() override { std::erase(core_->voices, voice_.get()); }

  bool Lock(uint32_t offset, uint32_t bytes, void** data) override {
    if (data == nullptr || locked_ || bytes == 0) return false;
    if (static_cast<uint64_t>(offset) + bytes > voice_->Size()) return false;
    locked_ = true;
    *data = voice_->Data() + offset;
    return true;
  }
  bool Unlock() override {
    if (!locked_) return false;
    locked_ = false;
    return true;
  }
  void Play(bool loop) override { voice_->Play(loop); }
  void Stop() override { voice_->Stop(); }
  void SetPosition(uint32_t byteOffset) override { voice_->SetPosition(byteOffset); }

 private:
  std::shared_ptr<AudioCore> core_;
  std::unique_ptr<MixVoice> voice_;
  bool locked_ = false;
};

class WebSoundDevice final : public SoundDevice {
 public:
  explicit WebSoundDevice(std::shared_ptr<AudioCore> core) : core_(std::move(core)) {}
  ~WebSoundDevice() override {
    quarzel_web_audio_close();
    audioCore.reset();
  }

  std::unique_ptr<SoundBuffer> CreateBuffer(const uint8_t* format, size_t formatSize,
                                            uint32_t bytes) override {
    std::unique_ptr<MixVoice> voice = VoiceForBuffer(format, formatSize, bytes);
    if (!voice) return nullptr;
    return std::make_unique<WebSoundBuffer>(core_, std::move(voice));
  }

  // One thread runs the page, the audio callback included: no lock is needed.
  void SetStream(std::shared_ptr<SoundStream> stream, uint32_t rate) override {
    core_->stream.reset();
    if (stream && rate > 0) core_->stream = std::make_unique<MixStream>(std::move(stream), rate);
  }

  void SetVolumes(float effects, float music) override { core_->levels = ClampedLevels(effects, music); }

 private:
  std::shared_ptr<AudioCore> core_;
};

class WebBackendFactory final : public BackendFactory {
 public:
  std::unique_ptr<Host> CreateMainWindow() override { return std::make_unique<WebHost>(); }
  std::unique_ptr<Display> SetupDisplay() override { return std::make_unique<WebDisplay>(); }

  // Web Audio starts suspended until the player presses a key or clicks (the page resumes it then); the
  // buffers play from then on.
  std::unique_ptr<SoundDevice> SetupSound() override {
    const int rate = quarzel_web_audio_open(kAudioFrames);
    if (rate <= 0) return nullptr;
    audioCore = std::make_shared<AudioCore>();
    audioCore->rate = static_cast<uint32_t>(rate);
    return std::make_unique<WebSoundDevice>(audioCore);
  }

  void MessageBoxWithoutOwner(const char* text, const char* caption) override {
    quarzel_web_message(Cp1252ToUtf8(text ? text : "").c_str(), Cp1252ToUtf8(caption ? caption : "").c_str());
  }
};

}  // namespace

std::unique_ptr<BackendFactory> MakeWebBackend() {
  return std::make_unique<WebBackendFactory>();
}

void BeginAnimationFrame(bool step) {
  if (currentHost) currentHost->BeginFrame(step);
}

bool LoopWaiting() {
  return currentHost == nullptr || currentHost->Waiting();
}

std::string PageParameter(const char* name) {
  char* value = quarzel_web_parameter(name);
  if (value == nullptr) return std::string();
  std::string text(value);
  std::free(value);
  return text;
}

void AnnounceReady() {
  quarzel_web_ready();
}

void ShowStatus(const std::string& text) {
  quarzel_web_status(text.c_str());
}

void AnnounceEnd(int exitCode) {
  quarzel_web_ended(exitCode);
}

}  // namespace platform::web

// Called by library_quarzel.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void quarzel_web_mouse(int kind, int x, int y, int button) {
  if (platform::web::currentHost) platform::web::currentHost->Mouse(kind, x, y, button);
}

// Mixes `frames` stereo frames for Web Audio: the address of the 16-bit samples, or null for silence.
EMSCRIPTEN_KEEPALIVE const int16_t* quarzel_web_mix(int frames) {
  auto& core = platform::web::audioCore;
  if (!core || frames <= 0) return nullptr;
  core->out.resize(static_cast<size_t>(frames) * 2);
  platform::MixVoices(core->voices, core->stream.get(), core->levels, core->out.data(),
                      static_cast<size_t>(frames), core->rate, core->scratch);
  return core->out.data();
}

}  // extern "C"
