// A map and its tile set from the fuzzer, played. The input is three parts (see FuzzParts): the tile set,
// which is stored under the name the map's header gives it; the keys; and the map file itself. Every
// picture the tile set names exists (a few left missing on purpose), the agent carries every weapon, and
// the mission runs frame by frame while the keys are pressed and held: walking, turning, running, firing
// each weapon, reloading, the silencer, the free camera, the console, quick save and load. An air strike
// is then started over the zone (the jet set just above it) and flown until its bombs have fallen.
// Whatever the mission came to, a quick save of it must load again.
#include <algorithm>
#include <string>

#include "app/app.h"
#include "app/game_globals.h"
#include "entities/player.h"
#include "fuzz_common.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/virtual_keys.h"
#include "sound/sound.h"

namespace {

// What a key byte stands for: its low five bits choose the key.
constexpr int kKeys[32] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,  VK_CONTROL, VK_TAB, VK_SHIFT, VK_MENU,
                           '1',     '2',   '3',      '4',      '5',        '6',    '7',      '8',
                           'R',     'X',   VK_NEXT,  VK_PRIOR, 106,        100,    102,      104,
                           98,      VK_F6, VK_F7,    VK_BACK,  VK_RETURN,  'M',    'A',      ' '};
constexpr int kHoldFrames[4] = {1, 3, 8, 20};
constexpr int kMaxFrames = 240;

void Press(Level& l, int vk) {
  if (vk >= 0 && vk < 256 && l.keyEnabled[vk]) l.OnKey(vk);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzParts parts(data, size);
  const std::vector<uint8_t> tileSet = parts.Next();
  const std::vector<uint8_t> keys = parts.Next();
  const std::vector<uint8_t> map = parts.Rest();
  // The tile set goes under the name the map's header gives it (read as far as the header goes).
  MapHeader header;
  ByteReader in(map);
  FieldReader io(in);
  MapHeaderFields(io, header);
  if (header.tileSet[0]) files::PutMemoryFile(header.tileSet, tileSet);
  FuzzPutPicturesNamedIn(std::string_view(reinterpret_cast<const char*>(tileSet.data()), tileSet.size()));
  FuzzPutCreatureSprites();
  FuzzPutLevelPictures();
  FuzzPutFonts();
  FuzzPutSounds();
  files::PutMemoryFile("maps\\f.map", map);

  platform::headless::HeadlessDisplay display(640, false, true);
  platform::headless::HeadlessSoundDevice sound;
  game->soundDevice = &sound;
  game->soundCache = std::make_unique<SoundCache>(GameSoundSettings());
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  game->tinyFont = std::make_unique<Font>();
  game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
  game->options = OPTION_SOUND | OPTION_SHADOWS | (size % 3 == 0 ? uint32_t(OPTION_MOUSE) : 0u);
  app::GiveFullLoadout(game->campaign);
  game->level = std::make_unique<Level>();
  if (!game->level->Load("maps\\f.map")) {
    game->level->Frame(&display);  // a refused map leaves an empty Level that still draws
  } else {
    Level& l = *game->level;
    int frames = 0;
    for (size_t i = 0; i < keys.size() && frames < kMaxFrames; ++i) {
      const uint8_t k = keys[i];
      const int vk = kKeys[k & 31];
      if (k & 0x80) {
        Press(l, vk);
        game->mouseX = (k * 37) % 700 - 30;
        game->mouseY = (k * 53) % 520 - 20;
        game->mouseSeen = 1;
        game->mouseButtons = (k >> 5) & 3;
      } else {
        game->keyDown[vk] = 1;
        for (int f = 0; f < kHoldFrames[(k >> 5) & 3]; ++f, ++frames) l.Frame(&display);
        game->keyDown[vk] = 0;
      }
      game->pendingMenuScript[0] = 0;  // Escape's menu does not open here
    }
    for (; frames < 20; ++frames) l.Frame(&display);
    if (l.mission.goal == GOAL_AIR_STRIKE && l.airStrike.state == STRIKE_WAITING) {
      l.StartAirStrike();
      l.airStrike.jetPosition.y = float(l.mission.zoneTop) * 32.0f - 24.0f;
    }
    for (int f = 0; f < 200 && l.airStrike.state == STRIKE_JET_FLYING; ++f) l.Frame(&display);
    for (int f = 0; f < 40; ++f) l.Frame(&display);
    // What the game saves, it must be able to load.
    if (l.player && l.player->Alive() && !l.QuickLoadFromBytes(l.QuickSaveBytes())) __builtin_trap();
    l.Frame(&display);
  }
  game->level.reset();
  game->soundCache.reset();
  game->soundDevice = nullptr;
  return 0;
}
