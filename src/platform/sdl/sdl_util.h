// Small pieces shared by the SDL backend: how big the window starts, the warning box, and letting go of
// SDL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;

namespace platform::sdl {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The whole-number scale of the 640 x 480 picture for a window: `requested` when it is set (above 0),
// else the largest that fits the usable desktop area, and never below 1.
int WindowScale(int usableWidth, int usableHeight, int requested);

// Where the 640 x 480 picture goes in a window (or screen) of `width` x `height` pixels: the largest
// whole-number scale that fits, centred, with black bars around it. A window smaller than 640 x 480 gets
// the largest picture of the same 4:3 shape that fits, so nothing is cut off.
struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};
ViewRect Letterbox(int width, int height);

// A warning box with an OK button, owned by `window` when there is one; returns once it is closed. The
// text always goes to stderr as well, and only there when no display can show the box.
void ShowWarningBox(const char* text, const char* caption, SDL_Window* window);

// Quits the given SDL subsystems, and SDL as a whole once none is left: some of its global helpers (the
// D-Bus connection that input methods open, for one) go only then.
void QuitSdlSubsystems(uint32_t flags);

}  // namespace platform::sdl
