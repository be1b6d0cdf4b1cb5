// A credits file from the fuzzer, typed out on the credits screen with its pictures, font and beep to its
// end: as the ending of a finished campaign (which quits after the last page) or from the menu (where a
// key leaves).
#include "app/game_globals.h"
#include "frontend/credits_screen.h"
#include "fuzz_common.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzPutFonts();
  FuzzPutSounds();
  files::PutMemoryFile("menu\\menu_bg.spr", FuzzSprite(64, 48, 1, false));
  files::PutMemoryFile("menu\\credits_large.spr", FuzzSprite(40, 20, 2, true));
  files::PutMemoryFile("menu\\credits.dat", FuzzBytes(data, size));
  platform::headless::HeadlessDisplay display(640, false, true);
  platform::headless::HeadlessSoundDevice sound;
  game->soundDevice = &sound;
  game->options = OPTION_SOUND;
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  game->smallFont = std::make_unique<Font>();
  game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours);
  game->campaignFinished = size % 2;
  game->gameMode = MODE_CREDITS;
  {
    CreditsScreen c;
    // One character a frame: the whole text, and a few frames past its end.
    for (size_t i = 0; i < size + 3 && !game->quitRequested; ++i) c.Frame(&display);
    if (game->campaignFinished && !game->quitRequested) __builtin_trap();  // the ending must end
    c.OnKey(13);
  }
  game->soundCache.reset();
  game->soundDevice = nullptr;
  return 0;
}
