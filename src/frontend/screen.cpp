// What the screens share: the backdrop of the menu-like screens and the game's own mouse pointers (the
// system's cursor stays hidden, as it always has).
#include "frontend/screen.h"

#include "app/game_globals.h"
#include "app/language.h"
#include "gfx/colour.h"
#include "gfx/sprite.h"
#include "gfx/sprite_cache.h"

namespace {

// An arrow 12 pixels high: 'X' outline, 'o' fill.
constexpr const char* kArrow[12] = {
    "X",       "XX",       "XoX",       "XooX",   "XoooX",   "XooooX",
    "XoooooX", "XooooooX", "XooooXXXX", "XoXooX", "XX XooX", "    XX",
};

}  // namespace

Sprite* MenuPicture(const std::string& name) {
  if (!game->menuSprites) return nullptr;
  // A twin that does not load leaves the German picture, which says the same.
  const std::string twin = LanguageTwin(name);
  Sprite* s = game->menuSprites->Get(twin);
  return s || twin == name ? s : game->menuSprites->Get(name);
}

void DrawBackdrop(uint16_t* pixels, int pitch, const Sprite* background, const Sprite* heading) {
  if (background)
    background->Draw(pixels, 0, 0, pitch, kScreenHeight, -1);
  else
    FillRect(pixels, 0, 0, kScreenWidth - 1, kScreenHeight - 1, 0, pitch);
  if (heading) heading->Draw(pixels, 200, 7, pitch, kScreenHeight, -1);
}

void DrawMousePointer(uint16_t* pixels, int pitch, int32_t x, int32_t y, const ColourLayout& colours) {
  const uint16_t outline = PackColour(colours, 16, 16, 24), fill = PackColour(colours, 248, 240, 208);
  for (int32_t row = 0; row < 12; ++row)
    for (int32_t col = 0; kArrow[row][col]; ++col) {
      const char c = kArrow[row][col];
      if (c != ' ') PutPixel(pixels, x + col, y + row, c == 'X' ? outline : fill, pitch);
    }
}

void DrawMouseCrosshair(uint16_t* pixels, int pitch, int32_t x, int32_t y, const ColourLayout& colours) {
  const uint16_t light = PackColour(colours, 232, 248, 232), dark = PackColour(colours, 16, 32, 16);
  // Four arms with a gap in the middle, each with a dark edge so it shows on any ground.
  for (int32_t d = 3; d <= 7; ++d) {
    for (int32_t side : {-1, 1}) {
      PutPixel(pixels, x + side * d, y, light, pitch);
      PutPixel(pixels, x, y + side * d, light, pitch);
      PutPixel(pixels, x + side * d, y + 1, dark, pitch);
      PutPixel(pixels, x + 1, y + side * d, dark, pitch);
    }
  }
  PutPixel(pixels, x, y, light, pitch);
}
