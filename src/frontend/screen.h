// Every screen of the game (mission, menu, world map, shop, load and save screen, credits, title) is one
// of these: the main loop calls Frame once per frame for the screen of the current game mode and hands
// key presses to its OnKey.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Screen {
 public:
  virtual ~Screen() = default;
  // Locks the back buffer, draws the whole screen and unlocks it.
  virtual void Frame(platform::Display* backBuffer) = 0;
  // 0 when the screen is finished: it has already chosen the next game mode and made its screen, and
  // the caller destroys it. Screens that never finish this way return 1.
  virtual int OnKey(int virtualKey) = 0;
};

// The back buffer locked for one frame of drawing; unlocked when it goes out of scope.
class LockedSurface {
 public:
  explicit LockedSurface(platform::Display* display) : display_(display) {
    if (display_ && !display_->Lock(&pixels, &pitch)) {
      display_ = nullptr;
      pixels = nullptr;
    }
  }
  ~LockedSurface() {
    if (display_) display_->Unlock();
  }
  LockedSurface(const LockedSurface&) = delete;
  LockedSurface& operator=(const LockedSurface&) = delete;
  bool Ok() const { return pixels != nullptr; }

  uint16_t* pixels = nullptr;
  int pitch = 0;

 private:
  platform::Display* display_;
};
