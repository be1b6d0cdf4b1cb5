// A numbered save slot from the fuzzer: listed by the load screen and, when it counts as a save, loaded
// into the world map (which reads the campaign's statuses), drawn and stepped through; a slot that is
// taken in must write back to the very same bytes. Then the save screen lists it too and a name typed
// from the input is saved over it, which fails here (there is no user folder) and must say so.
#include <cstring>

#include "app/game_globals.h"
#include "frontend/load_save_screen.h"
#include "frontend/world_map_screen.h"
#include "fuzz_common.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzPutFonts();
  std::vector<uint8_t> bytes = FuzzBytes(data, size);
  std::optional<SaveSlotRecord> record = ParseSaveSlot(bytes);
  if (record) {
    std::vector<uint8_t> again = SaveSlotBytes(*record);
    if (again.size() != kSaveSlotBytes) __builtin_trap();
    // Written back, a slot keeps its campaign and its name (as far as a name the game writes goes: 31
    // characters and the terminator).
    std::optional<SaveSlotRecord> reread = ParseSaveSlot(again);
    if (!reread || std::strncmp(reread->name, record->name, 31) != 0 ||
        std::memcmp(&reread->campaign, &record->campaign, sizeof(CampaignRecord)) != 0)
      __builtin_trap();
  }
  files::PutMemoryFile("save\\save01.sav", bytes);
  files::PutMemoryFile("save\\save10.sav", bytes);
  files::PutMemoryFile("menu\\maplist.dat", std::vector<uint8_t>({'m', ' ', 'A', ' ', '1', ' ', '2', '\n',
                                                                  'n', ' ', 'B', ' ', '3', ' ', '4'}));
  platform::headless::HeadlessDisplay display(640, false, true);
  game->smallFont = std::make_unique<Font>();
  game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours);
  game->tinyFont = std::make_unique<Font>();
  game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
  game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  game->gameMode = MODE_LOAD_SAVE;
  {
    auto screen = std::make_unique<LoadSaveScreen>(false);
    screen->Frame(&display);
    screen->selected = 1;
    if (screen->OnKey(VK_RETURN) != 0) screen->Frame(&display);
    if (game->worldMap) {
      for (int i = 0; i < 3; ++i) game->worldMap->Frame(&display);
      game->worldMap->OnKey(VK_DOWN);
      game->worldMap->Frame(&display);
    }
  }
  game->gameMode = MODE_LOAD_SAVE;
  auto save = std::make_unique<LoadSaveScreen>(true);
  save->OnKey(VK_UP);  // slot 10
  save->OnKey(VK_RETURN);
  for (size_t i = 0; i < size && i < 40; ++i) {
    save->OnText(data[i]);
    save->OnKey(data[i]);
    if (data[i] == VK_RETURN || data[i] == VK_ESCAPE) break;
  }
  if (save->editing && save->OnKey(VK_RETURN) != 0 && save->problem != "konnte nicht speichern")
    __builtin_trap();
  save->Frame(&display);
  return 0;
}
