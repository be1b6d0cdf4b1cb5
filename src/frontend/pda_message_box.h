// Messages to the player during a mission, typed out on the picture of a hand-held PDA in the middle of
// the screen with a blinking light and a beep.
#pragma once

#include <memory>

#include "gfx/sprite.h"
#include "math/geometry.h"

// The box's two pictures, read together. A mission reads them while it loads, so that the frame that
// opens the box reads no file; a picture that cannot be read is an empty one and draws nothing.
struct PdaPictures {
  std::shared_ptr<const Sprite> pda;
  std::shared_ptr<const Sprite> blink;
  static PdaPictures Load();
};

class PdaMessageBox {
 public:
  // The pictures not handed in (null) are read now.
  explicit PdaMessageBox(const char* text, PdaPictures pictures = {});
  virtual ~PdaMessageBox() = default;
  void Draw(uint16_t* pixels, int pitch, int clipHeight);
  // 0 when the key closes the box (Enter, F7), 1 when it stays open.
  int32_t KeyKeepsOpen(int virtualKey) const;

  std::shared_ptr<const Sprite> blinkSprite;
  TilePos position;  // top-left pixel of the picture
  int32_t age = 0;
  std::shared_ptr<const Sprite> pdaSprite;
  char text[2000] = {};
};
