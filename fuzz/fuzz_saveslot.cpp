// A numbered save slot from the fuzzer: listed by the load screen and, when it counts as a save, loaded
// into the world map (which reads the campaign's statuses) and drawn.
#include "app/game_globals.h"
#include "frontend/load_save_screen.h"
#include "frontend/world_map_screen.h"
#include "fuzz_common.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  std::vector<uint8_t> bytes = FuzzBytes(data, size);
  std::optional<SaveSlotRecord> record = ParseSaveSlot(bytes);
  if (record && SaveSlotBytes(*record).size() != kSaveSlotBytes) __builtin_trap();
  files::PutMemoryFile("save\\save01.sav", bytes);
  files::PutMemoryFile("menu\\maplist.dat", std::vector<uint8_t>({'m', ' ', 'A', ' ', '1', ' ', '2', '\n',
                                                                  'n', ' ', 'B', ' ', '3', ' ', '4'}));
  game->menuSprites = std::make_unique<SpriteCache>();
  game->gameMode = MODE_LOAD_SAVE;
  auto screen = std::make_unique<LoadSaveScreen>(false);
  screen->selected = 1;
  screen->OnKey(VK_RETURN);
  platform::headless::HeadlessDisplay display(640, false, true);
  if (game->worldMap) {
    for (int i = 0; i < 3; ++i) game->worldMap->Frame(&display);
    game->worldMap->OnKey(VK_DOWN);
  }
  screen.reset();
  return 0;
}
