// A menu script from the fuzzer: parsed, drawn and driven with every key it knows.
#include "app/game_globals.h"
#include "frontend/menu_screen.h"
#include "fuzz_common.h"
#include "gfx/sprite_cache.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  game->menuSprites = std::make_unique<SpriteCache>();
  game->gameMode = MODE_MAIN_MENU;
  MenuScreen m;
  m.ParseScript(FuzzBytes(data, size));
  platform::headless::HeadlessDisplay display(640, false, true);
  m.Frame(&display);
  for (int key : {38, 40, 13, 40, 13, 27}) m.OnKey(key);
  return 0;
}
