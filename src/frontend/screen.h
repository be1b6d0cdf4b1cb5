// Every screen of the game (mission, menu, world map, shop, load and save screen, credits, title) is one
// of these: the main loop calls Frame once per frame for the screen of the current game mode and hands
// key presses to its OnKey.
#pragma once

#include <cstdint>

#include "gfx/colour.h"
#include "platform/platform.h"

class Screen {
 public:
  virtual ~Screen() = default;
  // Locks the back buffer, draws the whole screen and unlocks it.
  virtual void Frame(platform::Display* backBuffer) = 0;
  // 0 when the screen is finished: it has asked for the next game mode (app::Enter), which has made the
  // next screen and destroys this one once the call is over. Screens that never finish this way return 1.
  virtual int OnKey(int virtualKey) = 0;
  // The mouse at (x, y) of the picture: moved there (button 0) or clicked there (MOUSE_LEFT or
  // MOUSE_RIGHT pressed). Screens that offer choices select what lies under the pointer and choose it on
  // a left click. The result means what OnKey's does.
  virtual int OnMouse(int x, int y, int button) {
    (void)x;
    (void)y;
    (void)button;
    return 1;
  }
};

#include <string>

class Sprite;

// A picture of the menu cache in the language shown (its twin where the language has one that loads);
// null without the cache or the picture.
Sprite* MenuPicture(const std::string& name);

// The background of the menu-like screens at (0, 0) (black without one) and their heading at (200, 7).
void DrawBackdrop(uint16_t* pixels, int pitch, const Sprite* background, const Sprite* heading);

// The pointer of the menus and campaign screens, its tip at (x, y): a small light arrow with a dark
// outline, clipped to the screen, in the display's colour layout.
void DrawMousePointer(uint16_t* pixels, int pitch, int32_t x, int32_t y, const ColourLayout& colours);
// The mission's pointer when the mouse aims: a small cross-hair centred on (x, y).
void DrawMouseCrosshair(uint16_t* pixels, int pitch, int32_t x, int32_t y, const ColourLayout& colours);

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
