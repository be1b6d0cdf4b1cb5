// Small helpers shared by the weapon and projectile code: the running Level, pictures from the game's
// sprite cache, and sounds that may be missing. Content that failed to load is simply skipped.
#pragma once

#include <string>

#include "app/game_globals.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "sound/sound.h"

namespace weapons {

inline Level* RunningLevel() {
  return game ? game->level.get() : nullptr;
}

inline Sprite* GameSprite(const char* name) {
  if (!game || !game->gameSprites) return nullptr;
  return game->gameSprites->Get(std::string(name));
}

inline void PlayIfLoaded(Sound* sound) {
  if (sound) sound->Play(0);
}

inline uint32_t Now() {
  return game->gameTicks;
}

}  // namespace weapons
