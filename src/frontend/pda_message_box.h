// Messages to the player during a mission, typed out on the picture of a hand-held PDA in the middle of
// the screen with a blinking light and a beep.
#pragma once

#include <memory>

#include "gfx/sprite.h"
#include "math/geometry.h"

class PdaMessageBox {
 public:
  explicit PdaMessageBox(const char* text);
  virtual ~PdaMessageBox() = default;
  void Draw(uint16_t* pixels, int pitch, int clipHeight);
  // 0 when the key closes the box (Enter, F7), 1 when it stays open.
  int32_t KeyKeepsOpen(int virtualKey) const;

  std::unique_ptr<Sprite> blinkSprite;
  TilePos position;  // top-left pixel of the picture
  int32_t age = 0;
  std::unique_ptr<Sprite> pdaSprite;
  char text[2000] = {};
};
