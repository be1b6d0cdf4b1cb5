#include "platform/sdl/sdl_util.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp1252.h"

namespace platform::sdl {

int WindowScale(int usableWidth, int usableHeight, int requested) {
  if (requested > 0) return requested;
  return std::max(1, std::min(usableWidth / kScreenWidth, usableHeight / kScreenHeight));
}

ViewRect Letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return ViewRect{};
  ViewRect view;
  const int scale = std::min(width / kScreenWidth, height / kScreenHeight);
  if (scale >= 1) {
    view.w = kScreenWidth * scale;
    view.h = kScreenHeight * scale;
  } else if (width * kScreenHeight <= height * kScreenWidth) {
    // Narrower than 4:3: the width decides.
    view.w = width;
    view.h = std::max(1, width * kScreenHeight / kScreenWidth);
  } else {
    view.h = height;
    view.w = std::max(1, height * kScreenWidth / kScreenHeight);
  }
  view.x = (width - view.w) / 2;
  view.y = (height - view.h) / 2;
  return view;
}

namespace {

// True when SDL was asked for a video driver that shows nothing: a box would then either fail or, worse,
// pop up on some X display nobody looks at and block the game.
bool InvisibleVideo() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

}  // namespace

void ShowWarningBox(const char* text, const char* caption, SDL_Window* window) {
  const std::string utf8Text = Cp1252ToUtf8(text != nullptr ? text : "");
  const std::string utf8Caption = Cp1252ToUtf8(caption != nullptr ? caption : "");
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  if (InvisibleVideo()) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, utf8Caption.c_str(), utf8Text.c_str(), window) != 0) {
    std::fprintf(stderr, "(no message box: %s)\n", SDL_GetError());
  }
}

void QuitSdlSubsystems(uint32_t flags) {
  SDL_QuitSubSystem(flags);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace platform::sdl
