#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/gamepad.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_util.h"
#include "platform/sdl/window_settings.h"

namespace platform::sdl {

// SDL numbers the controls of its game controllers as the shared mapper's standard layout does.
static_assert(int(SDL_CONTROLLER_BUTTON_A) == PAD_A && int(SDL_CONTROLLER_BUTTON_B) == PAD_B &&
              int(SDL_CONTROLLER_BUTTON_X) == PAD_X && int(SDL_CONTROLLER_BUTTON_Y) == PAD_Y &&
              int(SDL_CONTROLLER_BUTTON_BACK) == PAD_BACK && int(SDL_CONTROLLER_BUTTON_GUIDE) == PAD_GUIDE &&
              int(SDL_CONTROLLER_BUTTON_START) == PAD_START &&
              int(SDL_CONTROLLER_BUTTON_LEFTSTICK) == PAD_LEFT_STICK &&
              int(SDL_CONTROLLER_BUTTON_RIGHTSTICK) == PAD_RIGHT_STICK &&
              int(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) == PAD_LEFT_SHOULDER &&
              int(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) == PAD_RIGHT_SHOULDER &&
              int(SDL_CONTROLLER_BUTTON_DPAD_UP) == PAD_DPAD_UP &&
              int(SDL_CONTROLLER_BUTTON_DPAD_DOWN) == PAD_DPAD_DOWN &&
              int(SDL_CONTROLLER_BUTTON_DPAD_LEFT) == PAD_DPAD_LEFT &&
              int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) == PAD_DPAD_RIGHT &&
              int(SDL_CONTROLLER_BUTTON_MISC1) == PAD_MISC &&
              int(SDL_CONTROLLER_BUTTON_PADDLE1) == PAD_PADDLE1 &&
              int(SDL_CONTROLLER_BUTTON_PADDLE4) == PAD_PADDLE4 &&
              int(SDL_CONTROLLER_BUTTON_TOUCHPAD) == PAD_TOUCHPAD);
static_assert(int(SDL_CONTROLLER_AXIS_LEFTX) == PAD_LEFT_X && int(SDL_CONTROLLER_AXIS_LEFTY) == PAD_LEFT_Y &&
              int(SDL_CONTROLLER_AXIS_RIGHTX) == PAD_RIGHT_X &&
              int(SDL_CONTROLLER_AXIS_RIGHTY) == PAD_RIGHT_Y &&
              int(SDL_CONTROLLER_AXIS_TRIGGERLEFT) == PAD_LEFT_TRIGGER &&
              int(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) == PAD_RIGHT_TRIGGER);

class VideoState {
 public:
  VideoState(SDL_Window* window, std::string settingsPath, const WindowSettings& remembered)
      : window_(window), settingsPath_(std::move(settingsPath)), settings_(remembered) {
    SDL_GetWindowSize(window_, &madeWidth_, &madeHeight_);
  }
  VideoState(const VideoState&) = delete;
  VideoState& operator=(const VideoState&) = delete;

  ~VideoState() {
    DestroyRenderer();
    SDL_DestroyWindow(window_);
    QuitSdlSubsystems(SDL_INIT_VIDEO);
  }

  SDL_Window* Window() const { return window_; }

  // Makes the renderer and the screen texture and blacks out the window. False when there is no renderer
  // at all; the display then keeps its back buffer but shows nothing.
  bool SetUpRenderer() {
    if (renderer_ != nullptr) return true;
    if (!CreateRenderer() || !CreateTexture()) {
      std::fprintf(stderr, "Quarzel: no renderer for the window: %s\n", SDL_GetError());
      DestroyRenderer();
      return false;
    }
    if (std::getenv("QUARZEL_DEBUG") != nullptr) {
      SDL_RendererInfo info;
      if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        std::fprintf(stderr, "Quarzel: %s video, %s renderer\n", SDL_GetCurrentVideoDriver(), info.name);
      }
    }
    Redraw();
    return true;
  }

  void Present(const uint16_t* pixels) {
    if (lost_ || texture_ == nullptr) return;
    if (SDL_UpdateTexture(texture_, nullptr, pixels, kScreenWidth * sizeof(uint16_t)) != 0) return;
    hasFrame_ = true;
    Redraw();
  }

  // Shows the last frame again (black before the first one), scaled and letterboxed: after the window
  // was uncovered or resized, when the game may not flip for a while (it draws nothing while inactive).
  void Redraw() {
    if (lost_ || renderer_ == nullptr) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int width = 0, height = 0;
    if (hasFrame_ && SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) {
      const ViewRect view = Letterbox(width, height);
      const SDL_Rect target{view.x, view.y, view.w, view.h};
      SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
  }

  // A point of the window, in the window's own units, as a pixel of the 640 x 480 picture (outside
  // 0..639 and 0..479 over the black bars).
  void ToPicture(int windowX, int windowY, int& x, int& y) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) {
      ow = ww;
      oh = wh;
    }
    // On a screen of high density the renderer has more pixels than the window has units.
    const double ox = ww > 0 ? double(windowX) * ow / ww : windowX;
    const double oy = wh > 0 ? double(windowY) * oh / wh : windowY;
    const ViewRect view = Letterbox(ow, oh);
    x = view.w > 0 ? int(std::floor((ox - view.x) * kScreenWidth / view.w)) : windowX;
    y = view.h > 0 ? int(std::floor((oy - view.y) * kScreenHeight / view.h)) : windowY;
  }

  bool Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

  // Alt+Enter: desktop full screen and back, remembered for the next start.
  void ToggleFullscreen() {
    const bool fullscreen = !Fullscreen();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      std::fprintf(stderr, "Quarzel: cannot switch to %s: %s\n", fullscreen ? "full screen" : "a window",
                   SDL_GetError());
      return;
    }
    settings_.fullscreen = fullscreen;
    Remember();
    Redraw();
  }

  // The player made the window another size: its whole scale is remembered for the next start. Sizes
  // the game chose itself (at the start, back from full screen) say nothing about the player's wish.
  void Resized() {
    if (Fullscreen()) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width == madeWidth_ && height == madeHeight_) return;
    madeWidth_ = width;
    madeHeight_ = height;
    const int scale = std::clamp(std::min(width / kScreenWidth, height / kScreenHeight), 1, kMaxWindowScale);
    if (scale == settings_.scale) return;
    settings_.scale = scale;
    Remember();
  }

  void MarkLost() {
    if (renderer_ != nullptr) lost_ = true;
  }
  bool Lost() const { return lost_; }

  // A reset renderer wants its textures made anew; when even that fails the renderer itself is rebuilt.
  void Restore() {
    if (!lost_) return;
    hasFrame_ = false;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (!CreateTexture()) {
      DestroyRenderer();
      if (!CreateRenderer() || !CreateTexture()) {
        // Try again at the next frame's check; keep the back buffer meanwhile.
        DestroyRenderer();
        return;
      }
    }
    lost_ = false;
    Redraw();
  }

 private:
  bool CreateRenderer() {
    // Whole pixels, and no waiting for the vertical blank: the game paces itself at 30 ms a frame.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // The picture's place in the window is worked out at every redraw (Letterbox).
    return renderer_ != nullptr;
  }

  bool CreateTexture() {
    if (renderer_ == nullptr) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (texture_ == nullptr) return false;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
  }

  void DestroyRenderer() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    hasFrame_ = false;
  }

  void Remember() {
    if (settingsPath_.empty()) return;
    if (!SaveWindowSettings(settingsPath_, settings_))
      std::fprintf(stderr, "Quarzel: cannot write %s\n", settingsPath_.c_str());
  }

  SDL_Window* window_ = nullptr;
  std::string settingsPath_;
  WindowSettings settings_;  // as the file has them (what this run was told on its command line aside)
  int madeWidth_ = 0, madeHeight_ = 0;  // the window's size as last seen
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool lost_ = false;
  bool hasFrame_ = false;
};

std::shared_ptr<VideoState> OpenVideo(const SdlOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "Quarzel: no video: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  }
  std::string settingsPath = WindowSettingsPath();
  const WindowSettings remembered = LoadWindowSettings(settingsPath).value_or(WindowSettings{});
  // The command line wins; a remembered scale only while it still fits (the desktop may have shrunk).
  const int fits = WindowScale(usable.w, usable.h, 0);
  const int scale = options.scale > 0      ? options.scale
                    : remembered.scale > 0 ? std::min(remembered.scale, fits)
                                           : fits;
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen.value_or(remembered.fullscreen)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Quarzel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kScreenWidth * scale, kScreenHeight * scale, flags);
  if (window == nullptr) {
    std::fprintf(stderr, "Quarzel: cannot create the window: %s\n", SDL_GetError());
    QuitSdlSubsystems(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Smaller than 640 x 480 the picture shrinks to fit; below a quarter of it nothing can be read.
  SDL_SetWindowMinimumSize(window, kScreenWidth / 2, kScreenHeight / 2);

  // Keys, typed text and controllers. Everything else would just wake the main loop for nothing; the
  // text being composed (dead keys, input methods) shows in the input method's own window.
  SDL_StartTextInput();
  for (Uint32 type : {SDL_TEXTEDITING, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                      SDL_MOUSEWHEEL, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION, SDL_KEYMAPCHANGED}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  return std::make_shared<VideoState>(window, std::move(settingsPath), remembered);
}

namespace {

class SdlHost final : public Host {
 public:
  explicit SdlHost(std::shared_ptr<VideoState> video)
      : video_(std::move(video)), debug_(std::getenv("QUARZEL_DEBUG") != nullptr) {
    // Controllers already plugged in are announced as added at the first poll, like ones plugged in
    // later. Without the subsystem the game still plays from the keyboard.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers_ && debug_) std::fprintf(stderr, "Quarzel: no game controllers: %s\n", SDL_GetError());
  }

  ~SdlHost() override {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    open_.clear();
    if (controllers_) QuitSdlSubsystems(SDL_INIT_GAMECONTROLLER);
  }

  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool PollEvent(Event& event) override {
    if (queue_.empty()) Queue([&](std::vector<Event>& out) { gamepads_.Repeat(SDL_GetTicks(), out); });
    SDL_Event sdlEvent;
    while (queue_.empty() && SDL_PollEvent(&sdlEvent) != 0) Translate(sdlEvent);
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
  }

  void WaitEvent(uint32_t timeoutMs) override {
    if (!queue_.empty() || timeoutMs == 0) return;
    // Without an event to fill in SDL leaves the event waiting for the next PollEvent.
    SDL_WaitEventTimeout(nullptr, timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
  }

  void PostQuit(int code) override {
    Event event;
    event.type = EventType::Quit;
    event.code = code;
    queue_.push_back(event);
  }

  void SetControllerKeys(const ControllerKeys& keys) override {
    Queue([&](std::vector<Event>& out) { gamepads_.SetButtonKeys(keys, SDL_GetTicks(), out); });
  }

  uint32_t TickCount() override { return SDL_GetTicks(); }
  int64_t CalendarSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
  void Sleep(uint32_t ms) override { SDL_Delay(ms); }

  void DebugOutput(const char* text) override {
    if (debug_ && text != nullptr) std::fputs(text, stderr);
  }

  void MessageBox(const char* text, const char* caption) override {
    ShowWarningBox(text, caption, video_->Window());
  }

  bool AltDown() override { return (SDL_GetModState() & KMOD_ALT) != 0; }

  void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

 private:
  template <typename Fill>
  void Queue(Fill fill) {
    scratch_.clear();
    fill(scratch_);
    queue_.insert(queue_.end(), scratch_.begin(), scratch_.end());
  }

  void Push(EventType type, int key = 0, bool active = false) {
    Event event;
    event.type = type;
    event.key = key;
    event.active = active;
    queue_.push_back(event);
  }

  // Queues the game's events for an SDL event: none for most (some of which the window handles itself),
  // several for a stick that crosses from one direction to another.
  void Translate(const SDL_Event& sdlEvent) {
    switch (sdlEvent.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(sdlEvent.key);
        return;
      case SDL_MOUSEMOTION: {
        Event event;
        event.type = EventType::MouseMove;
        video_->ToPicture(sdlEvent.motion.x, sdlEvent.motion.y, event.x, event.y);
        queue_.push_back(event);
        return;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const Uint8 b = sdlEvent.button.button;
        if (b != SDL_BUTTON_LEFT && b != SDL_BUTTON_RIGHT) return;
        Event event;
        event.type = EventType::MouseButton;
        event.key = b == SDL_BUTTON_LEFT ? MOUSE_LEFT : MOUSE_RIGHT;
        event.pressed = sdlEvent.type == SDL_MOUSEBUTTONDOWN;
        video_->ToPicture(sdlEvent.button.x, sdlEvent.button.y, event.x, event.y);
        queue_.push_back(event);
        return;
      }
      case SDL_MOUSEWHEEL: {
        Event event;
        event.type = EventType::MouseWheel;
        event.wheel =
            sdlEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdlEvent.wheel.y : sdlEvent.wheel.y;
        if (event.wheel != 0) queue_.push_back(event);
        return;
      }
      case SDL_TEXTINPUT:
        for (char c : Utf8ToCp1252(sdlEvent.text.text)) Push(EventType::Text, static_cast<unsigned char>(c));
        return;
      case SDL_CONTROLLERDEVICEADDED:
        OpenController(sdlEvent.cdevice.which);
        return;
      case SDL_CONTROLLERDEVICEREMOVED:
        Queue([&](std::vector<Event>& out) { gamepads_.Removed(sdlEvent.cdevice.which, out); });
        CloseController(sdlEvent.cdevice.which);
        return;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        Queue([&](std::vector<Event>& out) {
          gamepads_.Button(sdlEvent.cbutton.which, sdlEvent.cbutton.button,
                           sdlEvent.type == SDL_CONTROLLERBUTTONDOWN, SDL_GetTicks(), out);
        });
        return;
      case SDL_CONTROLLERAXISMOTION:
        Queue([&](std::vector<Event>& out) {
          gamepads_.Axis(sdlEvent.caxis.which, sdlEvent.caxis.axis, sdlEvent.caxis.value, SDL_GetTicks(),
                         out);
        });
        return;
      case SDL_WINDOWEVENT:
        switch (sdlEvent.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            Push(EventType::Activate, 0, true);
            return;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // The keyboard's held keys are let go by SDL; the controllers' are let go here, since their
            // releases do not reach a window without the focus.
            Queue([&](std::vector<Event>& out) { gamepads_.ReleaseAll(out); });
            Push(EventType::Activate, 0, false);
            return;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            video_->Resized();
            video_->Redraw();
            return;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED:
            video_->Redraw();
            return;
          default:
            return;
        }
      case SDL_QUIT:
        Push(EventType::Close);
        return;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        video_->MarkLost();
        return;
      default:
        return;
    }
  }

  void Key(const SDL_KeyboardEvent& key) {
    const bool down = key.type == SDL_KEYDOWN;
    const SDL_Keycode sym = key.keysym.sym;
    // Alt+Enter belongs to the window, as everywhere on the desktop: the game never sees that Enter.
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
      const Uint16 mod = key.keysym.mod;
      if (down && (mod & KMOD_ALT) != 0 && (mod & (KMOD_CTRL | KMOD_GUI)) == 0) {
        if (key.repeat == 0) video_->ToggleFullscreen();
        swallowed_ = key.keysym.scancode;
        return;
      }
      if (!down && key.keysym.scancode == swallowed_) {
        swallowed_ = SDL_SCANCODE_UNKNOWN;
        return;
      }
    }
    // Auto-repeat arrives as further key-downs, as the game expects.
    const int vk = VirtualKeyFromSdl(sym, key.keysym.scancode);
    if (vk == 0) return;
    Push(down ? EventType::KeyDown : EventType::KeyUp, vk);
  }

  void OpenController(int deviceIndex) {
    if (!controllers_ || !SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || open_.count(id) != 0) return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
      open_[id] = controller;
      if (debug_) std::fprintf(stderr, "Quarzel: controller %s\n", SDL_GameControllerName(controller));
    }
  }

  void CloseController(SDL_JoystickID id) {
    auto found = open_.find(id);
    if (found == open_.end()) return;
    SDL_GameControllerClose(found->second);
    open_.erase(found);
  }

  std::shared_ptr<VideoState> video_;
  std::deque<Event> queue_;
  std::vector<Event> scratch_;
  GamepadMapper gamepads_;
  bool controllers_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  SDL_Scancode swallowed_ = SDL_SCANCODE_UNKNOWN;  // the Enter of an Alt+Enter, until it is let go
  bool debug_ = false;
};

class SdlDisplay final : public Display {
 public:
  explicit SdlDisplay(std::shared_ptr<VideoState> video)
      : video_(std::move(video)), pixels_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

  bool Lock(uint16_t** pixels, int* pitch) override {
    *pixels = pixels_.data();
    *pitch = kScreenWidth;
    return true;
  }
  void Unlock() override {}
  void Flip() override { video_->Present(pixels_.data()); }
  bool IsLost() override { return video_->Lost(); }
  void Restore() override { video_->Restore(); }
  PixelFormat Format() const override { return PixelFormat{true, 0xF800, 0x07E0, 0x001F}; }

 private:
  std::shared_ptr<VideoState> video_;
  std::vector<uint16_t> pixels_;
};

}  // namespace

std::unique_ptr<Host> MakeHost(std::shared_ptr<VideoState> video) {
  return std::make_unique<SdlHost>(std::move(video));
}

std::unique_ptr<Display> MakeDisplay(std::shared_ptr<VideoState> video) {
  video->SetUpRenderer();
  return std::make_unique<SdlDisplay>(std::move(video));
}

}  // namespace platform::sdl
