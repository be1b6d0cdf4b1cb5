// The first screen: a night skyline, the line "Tarnwick proudly presents:" typing itself out, and the
// logo assembling itself row by row, each row sliding in from the left or the right edge. Any key leads
// to the main menu.
#pragma once

#include <memory>
#include <vector>

#include "frontend/screen.h"
#include "gfx/sprite.h"

class TitleScreen : public Screen {
 public:
  TitleScreen();
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  int OnMouse(int, int, int button) override { return button ? OnKey(0) : 1; }

  std::unique_ptr<Sprite> background;
  int32_t side = 0;
  int32_t frameCounter = 0;
  int32_t logoHeight = 0;
  int32_t logoWidth = 0;
  std::vector<int32_t> rowPositions;  // x of each logo row, -1 until the row starts
  std::unique_ptr<Sprite> logo;
};
