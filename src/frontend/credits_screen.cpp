/*
 * Loads and unscrambles the credits text once in the constructor. Each Frame then draws the menu
 * backdrop, calls RevealStep to uncover one more character, and draws the result with the small
 * font. revealPos counts into the page that begins at pageStart, and frameCount drives a blinking
 * cursor. A key or click leaves for the main menu, except after a finished campaign, when the text
 * runs to its end and then ends the game.
 */
#include "frontend/credits_screen.h"

#include "app/game_globals.h"
#include "app/language.h"
#include "app/screens.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "sound/sound.h"
#include "util/ascii.h"
#include "util/credits_format.h"

CreditsScreen::CreditsScreen() {
  background = MenuPicture("menu\\menu_bg.spr");
  titleSprite = MenuPicture("menu\\credits_large.spr");
  if (game->soundCache)
    beep = game->soundCache->Get(std::string("sound\\short_beep.wav"), SOUND_GROUP_INTERFACE);
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(LanguageTwin("menu\\credits.dat").c_str());
  if (bytes) {
    textSize = int32_t(bytes->size()) + 1;
    // Every byte is unscrambled. A stored zero byte is a scrambled "k", not the end of the text:
    // stopping there would cut the credits short at their first k.
    for (uint8_t b : *bytes) {
      char c = char(b ^ kCreditsKey);
      if (c == 0) break;
      text.push_back(AsciiLower(c));
    }
  } else {
    textSize = 1;
  }
}

void CreditsScreen::RevealStep() {
  // Rebuilt from the whole remaining text every frame, then cut back to the part revealed so far.
  display.assign(text, size_t(pageStart), std::string::npos);
  if (size_t(revealPos) >= display.size()) {
    if (game->campaignFinished) game->quitRequested = 1;
    return;
  }
  char c = display[size_t(revealPos)];
  if ((c >= 'a' && c <= 'z') || c == '-' || c == '&' || c == '+') {
    if (beep) beep->Play(0);
  }
  display.resize(size_t(revealPos));
  ++revealPos;
  if ((frameCount / 4) % 2 == 1) display += "_";
  // Example: a page starting at 0 with '@' at index 5 moves pageStart to 6, past the '@'.
  if (c == '@') {
    pageStart += revealPos;
    revealPos = 0;
  }
}

void CreditsScreen::Frame(platform::Display* backBuffer) {
  LockedSurface s(backBuffer);
  if (!s.Ok()) return;
  DrawBackdrop(s.pixels, s.pitch, background, titleSprite);
  RevealStep();
  if (game->smallFont)
    game->smallFont->DrawText(s.pixels, display.c_str(), 175, 170, 640, 480, s.pitch, kScreenHeight);
  ++frameCount;
}

int CreditsScreen::OnKey(int) {
  if (game->campaignFinished) return 1;
  app::Enter(MODE_MAIN_MENU);
  return 0;
}
