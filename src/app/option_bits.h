// The options word, the whole content of "menu\options.dat": the toggles, the difficulty last chosen
// and the language.
#pragma once

#include <cstdint>

#include "util/campaign_record.h"

enum OptionBits : uint32_t {
  OPTION_SOUND = 1,
  OPTION_AUTO_QUICKSAVE = 2,
  OPTION_SHADOWS = 4,
  OPTION_MOUSE = 8,  // aim, fire, run and choose weapons with the mouse in missions
};
// The options of a game without an options file: sound, automatic quick saves and shadows on.
constexpr uint32_t kDefaultOptions = OPTION_SOUND | OPTION_AUTO_QUICKSAVE | OPTION_SHADOWS;

// Two bits of the options word remember the difficulty last chosen, for the next new game. An options
// file from before the choice has them clear: normal.
constexpr uint32_t kOptionDifficultyShift = 4;
constexpr uint32_t kOptionDifficultyMask = 3u << kOptionDifficultyShift;
inline Difficulty PreferredDifficulty(uint32_t options) {
  const uint32_t d = (options & kOptionDifficultyMask) >> kOptionDifficultyShift;
  return d <= DIFFICULTY_HARD ? Difficulty(d) : DIFFICULTY_NORMAL;
}
inline uint32_t WithPreferredDifficulty(uint32_t options, Difficulty d) {
  return (options & ~kOptionDifficultyMask) | (uint32_t(d) << kOptionDifficultyShift);
}

// The language of the texts, pictures and voices: four bits of the options word, far above the toggles
// and the difficulty so that other options can take the bits between. An options file from before the
// choice has them clear: deutsch, the game's own language.
enum Language : uint8_t { LANGUAGE_DEUTSCH = 0, LANGUAGE_ENGLISH = 1 };
constexpr int kLanguageCount = 2;
constexpr uint32_t kOptionLanguageShift = 24;
constexpr uint32_t kOptionLanguageMask = 15u << kOptionLanguageShift;
inline Language OptionLanguage(uint32_t options) {
  const uint32_t l = (options & kOptionLanguageMask) >> kOptionLanguageShift;
  return l < uint32_t(kLanguageCount) ? Language(l) : LANGUAGE_DEUTSCH;
}
inline uint32_t WithLanguage(uint32_t options, Language l) {
  return (options & ~kOptionLanguageMask) | (uint32_t(l) << kOptionLanguageShift);
}
