// A mission list (menu\maplist.dat) from the fuzzer on the world map: read and sorted by the rewards of
// the map files it names (two exist, with a reward and a briefing each), drawn while the cross-hair
// glides, stepped through with the keys and the pointer, a mission chosen for the shop, and the ending
// that a list of finished missions starts.
#include "app/game_globals.h"
#include "app/screens.h"
#include "frontend/credits_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/world_map_screen.h"
#include "fuzz_common.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"

namespace {

std::vector<uint8_t> MissionMap(int32_t reward, const char* briefing) {
  MapFile m = FuzzMap(2, 2, 0, 0, 0);
  m.mission.reward = reward;
  SetText(m.mission.briefing, briefing);
  return MapFileBytes(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzPutFonts();
  FuzzPutSounds();
  files::PutMemoryFile("maps\\a.map", MissionMap(12500,
                                                 "ein hafen \xE4\xF6\xFC im s\xFC"
                                                 "den"));
  files::PutMemoryFile("maps\\b.map", MissionMap(50, "eine w\xFCste"));
  files::PutMemoryFile("menu\\mapbg.spr", FuzzSprite(64, 48, 1, false));
  files::PutMemoryFile("menu\\locator.spr", FuzzSprite(9, 9, 1, true));
  files::PutMemoryFile("menu\\tickedlocator.spr", FuzzSprite(9, 9, 1, true));
  files::PutMemoryFile("menu\\maplist.dat", FuzzBytes(data, size));
  platform::headless::HeadlessDisplay display(640, false, true);
  platform::headless::HeadlessSoundDevice sound;
  game->soundDevice = &sound;
  game->options = OPTION_SOUND;
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  game->tinyFont = std::make_unique<Font>();
  game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
  game->mouseSeen = 1;
  // Three open missions, then locked ones, a failed and a finished one; or (for every fourth input) all
  // of them over, which ends the campaign.
  for (int i = 0; i < 30; ++i) game->campaign.missionStatus[i] = uint8_t(i < 3 ? 0 : 1 + i % 3);
  if (size % 4 == 3)
    for (uint8_t& status : game->campaign.missionStatus) status = MISSION_DONE;
  game->gameMode = MODE_MISSION;  // as a mission ends
  app::EnterWorldMap(1);
  WorldMapScreen& w = *game->worldMap;
  for (int frame = 0; frame < 40; ++frame) {
    w.Frame(&display);
    if (frame % 8 == 0) w.OnKey(frame % 16 ? VK_DOWN : VK_UP);
  }
  for (int32_t i = 0; i < w.missionCount; ++i) {
    w.OnMouse(w.missions[i].x + 100, w.missions[i].y, 0);
    w.OnMouse(5, i * 7 + 3, 0);
  }
  w.Frame(&display);
  w.OnKey(VK_RETURN);
  app::DropLeftScreens();
  game->shopScreen.reset();
  game->creditsScreen.reset();
  game->worldMap.reset();
  game->soundCache.reset();
  game->soundDevice = nullptr;
  return 0;
}
