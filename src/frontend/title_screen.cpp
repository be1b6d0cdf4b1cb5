/*
 * Runs the title screen. Each frame clears the screen, draws the background, and types the
 * "presents" text one letter every two frames with a blinking underscore. The logo slides in row
 * by row: on every second frame one more row starts, alternately at the left edge and at the right
 * edge. Each started row moves one pixel per frame towards the centred x. Any key goes to the main
 * menu.
 */
#include "frontend/title_screen.h"

#include <cstring>
#include <string>

#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "gfx/colour.h"
#include "gfx/font.h"

TitleScreen::TitleScreen() : background(std::make_unique<Sprite>()), logo(std::make_unique<Sprite>()) {
  background->Load("menu\\background.spr", game->colours);
  logo->Load("menu\\qzllogo.spr", game->colours);
  logoHeight = logo->HasPixels() ? logo->height : 0;
  logoWidth = logo->HasPixels() ? logo->width : 0;
  // -1 marks a row that has not started yet. The drawing loop stops at the first such row, so rows
  // appear from the top down.
  rowPositions.assign(size_t(logoHeight), -1);
}

void TitleScreen::Frame(platform::Display* backBuffer) {
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  const int32_t n = frameCounter;
  // Each row is cleared as pitch times two bytes, because the pixels are 16-bit.
  for (int y = 0; y < kScreenHeight; ++y) std::memset(s.pixels + size_t(y) * s.pitch, 0, size_t(s.pitch) * 2);
  background->Draw(s.pixels, 0, 0, s.pitch, kScreenHeight, -1);

  std::string text(Text(TEXT_PRESENTS));
  if (size_t(n / 2) < text.size()) text.resize(size_t(n / 2));
  if ((n / 3) % 2 == 1) text += "_";
  if (game->smallFont)
    game->smallFont->DrawText(s.pixels, text.c_str(), 200, 75, 639, 479, s.pitch, kScreenHeight);

  if (n % 2 == 0) {
    for (int32_t& pos : rowPositions) {
      if (pos == -1) {
        pos = side == 0 ? 0 : kScreenWidth - logoWidth;
        side = 1 - side;
        break;
      }
    }
  }
  const int32_t target = kScreenWidth / 2 - logoWidth / 2;
  const int32_t top = kScreenHeight / 2 - logoHeight / 2;
  for (int32_t i = 0; i < logoHeight && rowPositions[size_t(i)] >= 0; ++i) {
    int32_t& pos = rowPositions[size_t(i)];
    int32_t y = top + i;
    if (y >= 0 && y < kScreenHeight) {
      // A logo wider or taller than the screen is clipped rather than written past the buffer.
      const uint16_t* src = logo->FramePixels(0) + size_t(i) * logoWidth;
      uint16_t* dst = s.pixels + size_t(y) * s.pitch;
      for (int32_t c = 0; c < logoWidth; ++c) {
        int32_t x = pos + c;
        if (x >= 0 && x < s.pitch && src[c] != kTransparentKey) dst[x] = src[c];
      }
    }
    if (pos > target)
      --pos;
    else if (pos < target)
      ++pos;
  }
  // Once the last row is within 3 pixels of the centre, every row snaps there, so the logo settles
  // exactly aligned.
  if (logoHeight > 0 && rowPositions.back() >= 0 && std::abs(rowPositions.back() - target) < 4)
    for (int32_t& pos : rowPositions) pos = target;
  ++frameCounter;
}

int TitleScreen::OnKey(int) {
  app::Enter(MODE_MAIN_MENU);
  return 0;
}
