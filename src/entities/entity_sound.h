// The creatures' way to their sounds: one from the game's sound cache by name and group (null without a
// cache or when it cannot be loaded), and playing one that may be missing.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_globals.h"
#include "app/language.h"
#include "sound/sound.h"

// Voices speak the language shown where they have a twin in it (that loads).
inline Sound* FetchSound(const char* name, int32_t group) {
  if (!game->soundCache) return nullptr;
  const std::string twin = LanguageTwin(name);
  Sound* s = game->soundCache->Get(twin, group);
  return s || twin == name ? s : game->soundCache->Get(std::string(name), group);
}

inline void PlaySound(Sound* sound) {
  if (sound) sound->Play(0);
}
