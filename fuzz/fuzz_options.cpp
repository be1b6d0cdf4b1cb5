// The options file (menu\options.dat) from the fuzzer: read at start as the game does, shown and toggled
// in the options menu, written back (which fails here: there is no user folder), and a mission started
// and played a few frames under it (sound, shadows, mouse control and the automatic quick save follow
// its bits). The toggles only change their own bits: every other bit is kept as it was read.
#include "app/app.h"
#include "app/game_globals.h"
#include "frontend/menu_screen.h"
#include "fuzz_common.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"

namespace {

constexpr char kOptionsMenu[] =
    "BACKGROUND menu\\bg.spr\n"
    "SELECTOR menu\\sel.spr 186 3\n"
    "ITEMCANVAS 230 190 48\n"
    "MENUITEM menu\\item.spr ID_SOUND 2\n"
    "MENUITEM menu\\item.spr ID_AUTOQUICK 2\n"
    "MENUITEM menu\\item.spr ID_SHADOWS 2\n"
    "MENUITEM menu\\item.spr ID_MOUSE 2\n";

std::vector<uint8_t> Map() {
  MapFile m = FuzzMap(6, 5, 1, 1, 1);
  m.placements.push_back({KIND_TERRORIST1, 4, 3, 0, ""});
  return MapFileBytes(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  files::PutMemoryFile("menu\\options.dat", FuzzBytes(data, size));
  files::PutMemoryFile("menu\\options.mnu",
                       std::vector<uint8_t>(kOptionsMenu, kOptionsMenu + sizeof kOptionsMenu - 1));
  files::PutMemoryFile("menu\\bg.spr", FuzzSprite(64, 48, 1, false));
  files::PutMemoryFile("menu\\sel.spr", FuzzSprite(12, 12, 3, true));
  files::PutMemoryFile("menu\\item.spr", FuzzSprite(60, 20, 2, true));
  FuzzPutCreatureSprites();
  FuzzPutLevelPictures();
  FuzzPutSounds();
  files::PutMemoryFile("t.til", FuzzTileSet({}));  // no tile type at all
  files::PutMemoryFile("maps\\m.map", Map());

  game->options = app::ReadOptionsFile();
  const uint32_t read = game->options;
  if (size < 4 && read != 7) __builtin_trap();  // a short file counts as missing
  platform::headless::HeadlessDisplay display(640, false, true);
  platform::headless::HeadlessSoundDevice sound;
  game->soundDevice = &sound;
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  game->gameMode = MODE_MAIN_MENU;
  {
    MenuScreen menu;
    menu.LoadScript("menu\\options.mnu");
    menu.Frame(&display);
    for (int i = 0; i < menu.itemCount; ++i) {
      menu.OnKey(VK_RETURN);
      menu.OnKey(VK_RETURN);
      menu.OnKey(VK_DOWN);
      menu.Frame(&display);
    }
  }
  if (game->options != read) __builtin_trap();                 // every toggle went on and off again
  if (app::WriteOptionsFile(game->options)) __builtin_trap();  // there is nowhere to write it
  game->options ^= uint32_t(size) & 15;
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->mouseSeen = 1;
  game->mouseX = 300;
  game->mouseY = 100;
  game->level = std::make_unique<Level>();
  if (!game->level->Load("maps\\m.map")) __builtin_trap();
  for (int i = 0; i < 10; ++i) {
    game->mouseButtons = i & 3;
    game->level->Frame(&display);
  }
  game->level.reset();
  game->soundCache.reset();
  game->soundDevice = nullptr;
  return 0;
}
