/*
 * Keeps the shown language in the options word and looks texts up in that language's loaded
 * catalogue, falling back to the built-in German. A language given for the run is noted by
 * SetRunLanguage and laid over the options word by ApplyRunLanguage. While it holds, OptionsToKeep
 * puts the earlier language bits back for the options file. ChooseLanguage ends this and writes
 * the choice at once.
 */
#include "app/language.h"

#include <cstdio>
#include <vector>

#include "app/app.h"
#include "platform/files.h"
#include "util/text_catalogue.h"

namespace {

constexpr const char* kCatalogueFiles[kLanguageCount] = {"text\\deutsch.cat", "text\\english.cat"};
constexpr const char* kLanguageNames[kLanguageCount] = {"deutsch", "english"};

std::optional<Language> runLanguage;
// True only between ApplyRunLanguage with a run language and the next SetRunLanguage or
// ChooseLanguage; keptLanguageBits holds the options word's language bits from before the run's
// language was laid over them.
bool runLanguageHolds = false;
uint32_t keptLanguageBits = 0;

const TextCatalogue* ShownCatalogue() {
  return game ? game->catalogues[CurrentLanguage()].get() : nullptr;
}

}  // namespace

Language CurrentLanguage() {
  return game ? OptionLanguage(game->options) : LANGUAGE_DEUTSCH;
}

const char* LanguageName(Language language) {
  // An out-of-range language gives the German name instead of reading past the table.
  return kLanguageNames[language < kLanguageCount ? language : LANGUAGE_DEUTSCH];
}

std::optional<Language> LanguageFromName(const std::string& name) {
  for (int l = 0; l < kLanguageCount; ++l)
    if (name == kLanguageNames[l]) return Language(l);
  return std::nullopt;
}

void LoadTextCatalogues() {
  for (int l = 0; l < kLanguageCount; ++l) {
    game->catalogues[l].reset();
    std::vector<uint8_t> bytes;
    if (!files::ReadAll(kCatalogueFiles[l], bytes, size_t(4) << 20)) continue;
    std::optional<TextCatalogue> c = ParseTextCatalogue(bytes);
    if (!c) {
      std::fprintf(stderr, "quarzel: %s is damaged; its texts are shown in German\n", kCatalogueFiles[l]);
      continue;
    }
    game->catalogues[l] = std::make_unique<TextCatalogue>(std::move(*c));
  }
}

const char* Text(TextId id) {
  // An id outside the table gives an empty text, not the German fallback.
  if (id < 0 || id >= TEXT_COUNT) return "";
  if (const TextCatalogue* c = ShownCatalogue())
    if (const std::string* text = c->Find(kGameTexts[id].key)) return text->c_str();
  return kGameTexts[id].german;
}

std::string TextWithNumber(TextId id, const std::string& number) {
  return FillInNumber(Text(id), number);
}

const std::string* CatalogueText(const std::string& key) {
  const TextCatalogue* c = ShownCatalogue();
  return c ? c->Find(key) : nullptr;
}

std::string LanguageTwin(const std::string& name) {
  const Language l = CurrentLanguage();
  // German is the pack's own wording, so it never looks for a twin; in English, "menu\x.spr"
  // becomes "english\menu\x.spr" only if that file exists.
  if (l == LANGUAGE_DEUTSCH) return name;
  std::string twin = std::string(LanguageName(l)) + "\\" + name;
  return files::Exists(twin) ? twin : name;
}

void SetRunLanguage(std::optional<Language> language) {
  runLanguage = language;
  runLanguageHolds = false;
}

void ApplyRunLanguage() {
  runLanguageHolds = runLanguage.has_value();
  if (!runLanguageHolds) return;
  keptLanguageBits = game->options & kOptionLanguageMask;
  game->options = WithLanguage(game->options, *runLanguage);
}

uint32_t OptionsToKeep(uint32_t options) {
  // Example: the file said deutsch and --language english was given; the word written back carries
  // deutsch's bits, with every other option as it is now.
  return runLanguageHolds ? (options & ~kOptionLanguageMask) | keptLanguageBits : options;
}

void ChooseLanguage(Language language) {
  runLanguageHolds = false;
  game->options = WithLanguage(game->options, language);
  app::WriteOptionsFile(game->options);
}
