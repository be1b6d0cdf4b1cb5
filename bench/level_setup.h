// The mission the frame benchmarks run on: the largest campaign map, every creature alive, the camera on
// the player, and nobody to end the run early.
#pragma once

#include <memory>

#include "app/game_globals.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "math/geometry.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

struct LevelSetup {
  platform::headless::HeadlessDisplay display{640, false, true};
  bool ok = false;
  LevelSetup() {
    ResetGlobals();
    BuildTrigTables();
    BuildRotationMaps();
    files::SetDataDir(QUARZEL_DATA_DIR);
    game->options = 7;
    game->gameSprites = std::make_unique<SpriteCache>(game->colours);
    game->tinyFont = std::make_unique<Font>();
    game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours);
    game->level = std::make_unique<Level>();
    ok = game->level->Load("maps\\raffinerie.map");
    game->cheatFlags = CHEAT_INVISIBLE | CHEAT_INVULNERABLE;  // nobody ends the run early
  }
  ~LevelSetup() { ResetGlobals(); }
  LevelSetup(const LevelSetup&) = delete;
  LevelSetup& operator=(const LevelSetup&) = delete;
};
