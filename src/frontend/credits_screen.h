// The credits: a text typed out on the menu background one character per frame, page after page, with a
// beep per letter. Stored scrambled (every byte XOR kCreditsKey) in "menu\credits.dat"; '@' ends a page.
#pragma once

#include <string>
#include <vector>

#include "frontend/screen.h"

class Sprite;
class Sound;

class CreditsScreen : public Screen {
 public:
  CreditsScreen();
  void Frame(platform::Display* backBuffer) override;
  int OnKey(int virtualKey) override;
  int OnMouse(int, int, int button) override { return button ? OnKey(0) : 1; }
  // One character more of the current page into `display` (the step each frame runs).
  void RevealStep();

  Sound* beep = nullptr;
  int32_t revealPos = 0;
  int32_t pageStart = 0;
  std::string display;
  int32_t textSize = 0;
  Sprite* titleSprite = nullptr;
  std::string text;  // unscrambled, lower case
  Sprite* background = nullptr;
  int32_t frameCount = 0;
};
