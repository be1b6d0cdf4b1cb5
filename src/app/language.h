// The language the player reads and hears: deutsch (the game's own) or english. The texts come from the
// pack's text catalogues ("text\deutsch.cat", "text\english.cat"), looked up by the names of
// util/game_texts.h, with the German wording built in for a pack without them; pictures and sounds with
// words in them have twins under the language's folder ("english\menu\i_newgame.spr"), and the German
// file serves where a twin is missing.
#pragma once

#include <optional>
#include <string>

#include "app/option_bits.h"
#include "util/game_texts.h"

// The language shown now (the options word's).
Language CurrentLanguage();
// "deutsch", "english": the option's words, and the twins' folder.
const char* LanguageName(Language language);
std::optional<Language> LanguageFromName(const std::string& name);

// Reads the pack's catalogues; one that is missing or damaged is left out (said on standard error when
// damaged), and its texts fall back to German.
void LoadTextCatalogues();

// A text in the language shown. The pointer stays good while the catalogues are loaded.
const char* Text(TextId id);
// The same with its number put in ("ihr vermögen: 1200$").
std::string TextWithNumber(TextId id, const std::string& number);
// A text of the shown language's catalogue by key (a mission's name or briefing), or null: in German and
// when the catalogue lacks it, the caller's own German text serves.
const std::string* CatalogueText(const std::string& key);
// The language's twin of a picture or sound of the pack when there is one ("english\sound\hey2.wav"),
// else `name` itself.
std::string LanguageTwin(const std::string& name);

// `--language`: the language of this run, put over the options word at start-up without being kept: the
// options file keeps the language it had until the player chooses one in the options menu.
void SetRunLanguage(std::optional<Language> language);
// At start-up, after the options word was read: puts the run's language over it.
void ApplyRunLanguage();
// The options word as the options file keeps it: with its own language while the run's holds.
uint32_t OptionsToKeep(uint32_t options);
// The player's choice in the options menu: shown at once and kept (the run's own language ends there).
void ChooseLanguage(Language language);
