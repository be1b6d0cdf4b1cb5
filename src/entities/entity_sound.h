// The creatures' way to their sounds: one from the game's sound cache by name and group (null without a
// cache or when it cannot be loaded), and playing one that may be missing.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_globals.h"
#include "sound/sound.h"

inline Sound* FetchSound(const char* name, int32_t group) {
  return game->soundCache ? game->soundCache->Get(std::string(name), group) : nullptr;
}

inline void PlaySound(Sound* sound) {
  if (sound) sound->Play(0);
}
