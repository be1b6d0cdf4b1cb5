/*
 * Owns the one GameGlobals record behind `game`: a static Installer creates it before main runs,
 * and ResetGlobals deletes it and puts a fresh one in its place. The destructor tears the members
 * down in a set order: screens first, then fonts, catalogues and caches, and the owned platform
 * objects last.
 */
#include "app/game_globals.h"

#include "frontend/controls_screen.h"
#include "frontend/credits_screen.h"
#include "frontend/load_save_screen.h"
#include "frontend/menu_screen.h"
#include "frontend/shop_screen.h"
#include "frontend/title_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "util/text_catalogue.h"

GameGlobals* game = nullptr;

namespace {
struct Installer {
  Installer() { game = new GameGlobals(); }
} installer;
}  // namespace

GameGlobals::GameGlobals() = default;

GameGlobals::~GameGlobals() {
  // Screens first: they borrow pictures and sounds from the caches below.
  level.reset();
  menuScreen.reset();
  worldMap.reset();
  shopScreen.reset();
  saveLoadScreen.reset();
  creditsScreen.reset();
  titleScreen.reset();
  controlsScreen.reset();
  leftScreens.clear();
  smallFont.reset();
  tinyFont.reset();
  for (auto& c : catalogues) c.reset();
  gameSprites.reset();
  menuSprites.reset();
  soundCache.reset();
  // The platform objects go last, after everything that may still use the borrowed host, display
  // and soundDevice pointers.
  ownedSoundDevice.reset();
  ownedDisplay.reset();
  ownedHost.reset();
}

SoundSettings GameSoundSettings() {
  SoundSettings s;
  s.device = game->soundDevice;
  // The lambda reads `game` at each play rather than now, so it follows later changes to the sound
  // option and gives false once `game` is null; the device, by contrast, is taken as it is at this
  // call.
  s.soundOn = [] { return game && (game->options & OPTION_SOUND) != 0; };
  return s;
}

void ResetGlobals() {
  delete game;
  game = new GameGlobals();
}
