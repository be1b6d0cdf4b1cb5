// The game's texts in both languages: the English source of content/english/texts.txt (texts of the
// game, the missions' names and briefings, the words of the pictures), checked against the German ones
// and against the places where the game draws them, and written as the pack's two text catalogues
// ("text\deutsch.cat" from the German texts the game is built with, "text\english.cat").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/common/pack.h"
#include "util/text_catalogue.h"
#include "util/text_fit.h"

namespace content {

// The source, converted to Windows-1252.
struct TextSource {
  std::string file;
  std::map<std::string, std::string> texts;
  std::map<std::string, int> lines;  // where each key stands

  const std::string* Find(const std::string& key) const {
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
  }
  // "file:line: " of a key (of the file's first line for a key that is not there).
  std::string Where(const std::string& key) const;
};

// Reads a text source: one text a line, `KEY = TEXT`; blank lines and lines starting with ';' are
// skipped. The text is UTF-8 (converted to Windows-1252, so only the German letters are allowed beyond
// ASCII); `\n` in it is a line feed and `\\` a backslash; a text in double quotes keeps the blanks at its
// edges. Appends "file:line: reason" for each fault; true when there was none.
bool ParseTextSource(const std::string& file, const std::string& text, TextSource& out,
                     std::vector<std::string>& errors);
// Reads content/english/texts.txt of `sources`.
bool ReadEnglishTexts(const std::string& sources, TextSource& out, std::vector<std::string>& errors);

// The widths of the pack's fonts as the content tool draws them.
FontMetrics PackFontMetrics(TextFont font);

// A mission of the campaign, as the world map shows it in German.
struct MissionText {
  std::string mapFile;  // maps\NAME.map
  std::string name;     // the list's name, underscores for blanks
  std::string briefing;
  int reward = 0;
};

// Both catalogues from the English source: every text of the game in both, the English fitting where the
// German is drawn; an English name and briefing for every mission and none for a map that is not one;
// and no key that nothing uses. Keys of pictures ("picture.", "caption.") belong to the art and are left
// to it. Appends "file:line: reason" for each fault; true when there was none.
bool BuildTextCatalogues(const TextSource& english, const std::vector<MissionText>& missions,
                         const FontMetrics& small, const FontMetrics& tiny, TextCatalogue& deutsch,
                         TextCatalogue& englishOut, std::vector<std::string>& errors);

// Reads the English source, builds both catalogues and writes them into the pack.
bool WriteTextCatalogues(Pack& pack, const std::string& sources, const std::vector<MissionText>& missions,
                         std::vector<std::string>& errors);

// The keys of the pictures' words in a source: "picture.NAME" holds the frames of menu\NAME.spr (or the
// lines of a heading), split at " | "; "caption.NAME" the small line under a menu item.
std::string PictureKey(const std::string& gameName);
std::string CaptionKey(const std::string& gameName);
std::vector<std::string> SplitFrames(const std::string& text);

}  // namespace content
