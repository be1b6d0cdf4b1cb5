// The mission list of the world map (menu\maplist.dat) and the credits text (menu\credits.dat), built from
// their sources in content/.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "util/campaign_record.h"
#include "util/credits_format.h"

namespace content {

struct MissionEntry {
  std::string mapFile;      // maps\<name>.map
  std::string displayName;  // Windows-1252, underscores for blanks
  int x = 0;                // place on the world map: pixels from the left edge of its map area
  int y = 0;                // screen pixels
  int line = 0;
};

// Limits of the world map's list and map area: as many missions as the campaign record holds.
constexpr size_t kMaxMissions = kMissionCount;
constexpr size_t kMaxDisplayName = 13;  // the list column is 92 pixels of the tiny font
constexpr int kPlaceMinX = 20, kPlaceMaxX = 520;
constexpr int kPlaceMinY = 20, kPlaceMaxY = 360;

// Reads content/maplist.txt: one mission a line, "maps\<file>.map DISPLAY_NAME x y"; ';' starts a
// comment. Appends "file:line: reason" for each fault; true when there was none.
bool ParseMissionList(const std::string& file, const std::string& text, std::vector<MissionEntry>& out,
                      std::vector<std::string>& errors);

// Checks the list against the compiled maps (map file name -> reward): every entry names one of them,
// every map is listed once, and the rewards do not fall down the list, so the list reads in the order in
// which the world map (sorting by reward) opens the missions.
bool CheckMissionList(const std::string& file, const std::vector<MissionEntry>& entries,
                      const std::map<std::string, int>& rewards, std::vector<std::string>& errors);

// The text of menu\maplist.dat.
std::string FormatMissionList(const std::vector<MissionEntry>& entries);

// The credits: a page holds at most this many lines of at most this many characters (the credits box
// of the small font).
constexpr int kCreditsPageLines = 10;
constexpr int kCreditsLineChars = 40;

// Turns content/credits.txt (UTF-8; a line "@" or "@ FRAMES" ends a page, optionally holding the finished
// page for that many frames; lines starting with ';' are comments) into the plain Windows-1252 text.
// A plain 'k' (the key itself) would be stored as a zero byte, which a reader may take for the end, so
// every 'k' is written as 'K': the credits screen shows everything in lower case anyway.
bool BuildCreditsText(const std::string& file, const std::string& text, std::string& plain,
                      std::vector<std::string>& errors);

// Every byte XOR kCreditsKey, as menu\credits.dat stores it.
std::vector<uint8_t> ScrambleCredits(const std::string& plain);

// The stored credits read back as the most cautious reader would: XOR kCreditsKey up to the first stored
// zero byte, then A..Z lower-cased.
std::string UnscrambleCredits(const std::vector<uint8_t>& stored);

}  // namespace content
