#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {

class VideoState {
 public:
  explicit VideoState(SDL_Window* window) : window_(window) {}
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
    if (hasFrame_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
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
    if (renderer_ == nullptr) return false;
    // The renderer keeps the 640 x 480 picture at a whole scale in the middle of whatever size the
    // window has, with black bars around it.
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    return true;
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

  SDL_Window* window_ = nullptr;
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
  const int scale = WindowScale(usable.w, usable.h, options.scale);
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Quarzel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kScreenWidth * scale, kScreenHeight * scale, flags);
  if (window == nullptr) {
    std::fprintf(stderr, "Quarzel: cannot create the window: %s\n", SDL_GetError());
    QuitSdlSubsystems(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);

  // The game reads keys only. Everything else would just wake the main loop for nothing.
  SDL_StopTextInput();
  for (Uint32 type : {SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                      SDL_MOUSEWHEEL, SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION, SDL_KEYMAPCHANGED}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  return std::make_shared<VideoState>(window);
}

namespace {

class SdlHost final : public Host {
 public:
  explicit SdlHost(std::shared_ptr<VideoState> video)
      : video_(std::move(video)), debug_(std::getenv("QUARZEL_DEBUG") != nullptr) {}

  bool PollEvent(Event& event) override {
    if (!posted_.empty()) {
      event = posted_.front();
      posted_.pop_front();
      return true;
    }
    SDL_Event sdlEvent;
    while (SDL_PollEvent(&sdlEvent) != 0) {
      if (Translate(sdlEvent, event)) return true;
    }
    return false;
  }

  void WaitEvent(uint32_t timeoutMs) override {
    if (!posted_.empty() || timeoutMs == 0) return;
    // Without an event to fill in SDL leaves the event waiting for the next PollEvent.
    SDL_WaitEventTimeout(nullptr, timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
  }

  void PostQuit(int code) override {
    Event event;
    event.type = EventType::Quit;
    event.code = code;
    posted_.push_back(event);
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
  // The game's event for an SDL event; false for events the game does not see (some of which the
  // window handles itself).
  bool Translate(const SDL_Event& sdlEvent, Event& event) {
    switch (sdlEvent.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat arrives as further key-downs, as the game expects.
        const int key = VirtualKeyFromSdl(sdlEvent.key.keysym.sym, sdlEvent.key.keysym.scancode);
        if (key == 0) return false;
        event = Event{};
        event.type = sdlEvent.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        event.key = key;
        return true;
      }
      case SDL_WINDOWEVENT:
        switch (sdlEvent.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            event = Event{};
            event.type = EventType::Activate;
            event.active = sdlEvent.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
            video_->Redraw();
            return false;
          default:
            return false;
        }
      case SDL_QUIT:
        event = Event{};
        event.type = EventType::Close;
        return true;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        video_->MarkLost();
        return false;
      default:
        return false;
    }
  }

  std::shared_ptr<VideoState> video_;
  std::deque<Event> posted_;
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
