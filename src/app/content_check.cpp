/*
 * Checks the content pack before the game relies on it, and describes the first problem found as
 * text for the player. MissingContentReport only tries to open the files that start-up loads.
 * DamagedContentReport reads a longer list and runs a check on each file's bytes. Both return the
 * report of the first file that fails, or an empty string when every file passes. The picture
 * checks load with game->colours, so the global game must exist and its colour layout should
 * already be detected.
 */
#include "app/content_check.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "app/game_globals.h"
#include "frontend/menu_screen.h"
#include "frontend/world_map_screen.h"
#include "gfx/sprite.h"
#include "platform/files.h"

namespace app {
namespace {

// The report on one file of the pack: what is wrong with it, where it was looked for, how to remake it.
std::string PackReport(const char* name, const char* problem) {
  // The data folder, or "." when none is set, made absolute and given a trailing slash so the name
  // can be appended.
  std::string path = files::AbsolutePath(files::DataDir().empty() ? std::string(".") : files::DataDir());
  if (path.empty() || path.back() != '/') path += '/';
  // Game names use backslashes; the shown path uses slashes, so "menu\\qzllogo.spr" becomes
  // ".../menu/qzllogo.spr".
  for (const char* c = name; *c; ++c) path += *c == '\\' ? '/' : *c;
  return std::string("The content pack is missing or incomplete:\n") + name + " " + problem +
         ".\nIt was looked for as " + path +
         "\nMake the pack with ./play in the source folder, or with\n"
         "quarzel-content DIR, and start the game with --data DIR.";
}

bool IsPicture(const std::vector<uint8_t>& bytes) {
  Sprite s;
  return s.LoadFromMemory(bytes.data(), bytes.size(), game->colours) != 0;
}

// A body picture with the frame range of every weapon its creature can hold (without them the game
// would have to end in the middle of a mission).
bool IsBody(const std::vector<uint8_t>& bytes, std::initializer_list<uint32_t> ranges) {
  Sprite s;
  // A picture with no frame ranges fails even when no ranges are asked for, so the hostage's empty
  // list still demands at least one range.
  if (!s.LoadFromMemory(bytes.data(), bytes.size(), game->colours) || s.rangeCount == 0) return false;
  for (uint32_t id : ranges)
    if (!s.FindRange(id)) return false;
  return true;
}

}  // namespace

std::string MissingContentReport() {
  // What the start-up below opens: the fonts, the main menu's script and the title's pictures.
  static const char* const kStartupFiles[] = {
      "menu\\smallfont.spr", "menu\\smallfont.cnt",  "menu\\tinyfont.spr", "menu\\tinyfont.cnt",
      "menu\\mainmenu.mnu",  "menu\\background.spr", "menu\\qzllogo.spr",
  };
  // The list's order decides which file is named when several are missing: only the first is
  // reported.
  for (const char* name : kStartupFiles) {
    std::vector<uint8_t> bytes;
    if (!files::ReadAll(name, bytes)) return PackReport(name, "cannot be opened");
  }
  return std::string();
}

std::string DamagedContentReport() {
  using Check = std::function<bool(const std::vector<uint8_t>&)>;
  const Check picture = IsPicture;
  // A character list must hold at least one byte and must not begin with a newline.
  const Check characters = [](const std::vector<uint8_t>& b) { return !b.empty() && b[0] != '\n'; };
  const Check menu = [](const std::vector<uint8_t>& b) {
    MenuScreen m;
    m.ParseScript(b);
    // The script is parsed by a fresh MenuScreen; a script that yields no items counts as damaged.
    return m.itemCount > 0;
  };
  const Check missions = [](const std::vector<uint8_t>& b) {
    std::vector<MapEntry> entries;
    WorldMapScreen::ParseList(b, entries);
    return !entries.empty();
  };
  const Check agent = [](const std::vector<uint8_t>& b) { return IsBody(b, {0, 1, 2, 3, 4, 5, 6, 7}); };
  const Check terrorist = [](const std::vector<uint8_t>& b) { return IsBody(b, {1}); };
  const Check boss = [](const std::vector<uint8_t>& b) { return IsBody(b, {0, 1, 2}); };
  const Check hostage = [](const std::vector<uint8_t>& b) { return IsBody(b, {}); };
  struct Required {
    const char* name;
    Check check;
    const char* what;
  };
  const Required kRequired[] = {
      {"menu\\smallfont.spr", picture, "a picture"},
      {"menu\\smallfont.cnt", characters, "a list of characters"},
      {"menu\\tinyfont.spr", picture, "a picture"},
      {"menu\\tinyfont.cnt", characters, "a list of characters"},
      {"menu\\mainmenu.mnu", menu, "a menu with items"},
      {"menu\\background.spr", picture, "a picture"},
      {"menu\\qzllogo.spr", picture, "a picture"},
      {"menu\\maplist.dat", missions, "a list of missions"},
      {"gfx\\player9.spr", agent, "the agent's picture with a pose for every weapon"},
      {"gfx\\terrorist1.spr", terrorist, "a terrorist's picture"},
      {"gfx\\terrorist2.spr", terrorist, "a terrorist's picture"},
      {"gfx\\bigboss.spr", boss, "the boss's picture"},
      {"gfx\\hostage1.spr", hostage, "the hostage's picture"},
  };
  // Files are checked in table order and the first failure ends the check; a file that cannot be
  // opened is reported before any check of its contents runs.
  for (const Required& r : kRequired) {
    std::vector<uint8_t> bytes;
    if (!files::ReadAll(r.name, bytes)) return PackReport(r.name, "cannot be opened");
    // The temporary problem string lives until the end of this statement, and PackReport copies it
    // into its result.
    if (!r.check(bytes)) return PackReport(r.name, (std::string("is damaged: it is not ") + r.what).c_str());
  }
  return std::string();
}

}  // namespace app
