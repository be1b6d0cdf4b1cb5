// A menu script from the fuzzer: every picture it names exists (as a small memory sprite, some left
// missing on purpose), so parsing, drawing, the selector's animation, the keys, the pointer over and
// clicks on every item and the actions all run, in each of the three menu modes.
#include <string_view>

#include "app/game_globals.h"
#include "frontend/menu_screen.h"
#include "fuzz_common.h"
#include "gfx/sprite.h"
#include "gfx/sprite_cache.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const GameMode kModes[] = {MODE_MAIN_MENU, MODE_MISSION_MENU, MODE_WORLD_MAP_MENU};
  FuzzSetUp();
  FuzzPutPicturesNamedIn(std::string_view(reinterpret_cast<const char*>(data), size));
  platform::headless::HeadlessDisplay display(640, false, true);
  for (GameMode mode : kModes) {
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    game->gameMode = mode;
    game->options = uint32_t(size);
    auto m = std::make_unique<MenuScreen>();
    m->ParseScript(FuzzBytes(data, size));
    game->mouseSeen = 1;
    m->Frame(&display);
    // The pointer over every item, and a click on it when it is the last.
    for (int32_t i = 0; i < m->itemCount; ++i) {
      const MenuItem& item = m->items[i];
      const int32_t h = item.sprite ? item.sprite->height : 1, w = item.sprite ? item.sprite->width : 1;
      m->OnMouse(item.left + w / 2, item.top + h / 2, 0);
      m->Frame(&display);
    }
    for (int key : {VK_UP, VK_DOWN, VK_DOWN, VK_RETURN, VK_UP, VK_RETURN, VK_ESCAPE}) {
      m->OnKey(key);
      // An action that left the menu may have dropped its pictures: it is not drawn again, as in the
      // game, where the next mode's screen runs.
      if (game->gameMode != mode) break;
      m->Frame(&display);
    }
    if (game->gameMode == mode && m->itemCount > 0) {
      const MenuItem& item = m->items[m->itemCount - 1];
      m->OnMouse(item.left, item.top, platform::MOUSE_LEFT);
    }
    m.reset();
    ResetGlobals();
  }
  return 0;
}
