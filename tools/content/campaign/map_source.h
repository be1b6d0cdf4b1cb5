// The campaign's text maps: parsing a source (content/maps/README.md describes the format), checking that
// the mission it describes can be played and won, and encoding it as a binary .map file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/campaign/map_rules.h"
#include "util/map_format.h"

namespace content {

// Creature kinds (CreatureKind of the shared map format), by their source names.
constexpr int kCreatureKindCount = 8;
extern const char* const kCreatureKindNames[kCreatureKindCount];

// Mission goals (MissionGoal of the shared map format), by their source names.
extern const char* const kGoalNames[4];

// Layout limits.
constexpr int kMinMapWidth = 30, kMinMapHeight = 20;
constexpr int kMaxMapWidth = 100, kMaxMapHeight = 80;
constexpr size_t kNameField = kWaypointNameBytes;  // waypoint names: 15 characters and the terminator
constexpr size_t kBriefingField = kBriefingBytes;  // briefing text in the mission block
constexpr size_t kMaxBriefingBytes = kBriefingField - 1;
// The world map types the briefing under the payment line in about seven lines of its tiny font.
constexpr int kBriefingLineChars = 88;
constexpr int kMaxBriefingLines = 6;

struct MapCreature {
  int kind = 0;
  maprules::Cell cell;
  int facing = 0;
  std::string waypoint;  // first waypoint, empty for none
  bool stands = false;   // meant to hold its place (a guard at its post, a boss, a waiting hostage)
  int line = 0;
};

struct MapWaypoint {
  std::string name;
  maprules::Cell cell;
  std::string next;  // empty for none
  int line = 0;
};

struct MapSource {
  std::string file;  // used in messages
  std::string look;  // city, harbour or desert
  std::map<char, int> legend;
  std::vector<std::string> rows;
  int gridLine = 0;  // source line of the first grid row
  maprules::Cell start{-1, -1};
  std::vector<MapCreature> creatures;
  std::vector<MapWaypoint> waypoints;
  int goal = -1;
  int reward = -1;
  maprules::Zone zone;
  bool hasZone = false;
  std::string briefing;  // Windows-1252
  int lookLine = 0, startLine = 0, goalLine = 0, rewardLine = 0, zoneLine = 0, briefingLine = 0;
  int lastLine = 0;

  maprules::TileGrid grid;  // filled by ParseMapSource when the grid is sound
};

// The looks of the default pack and their tile-set files.
bool IsKnownLook(const std::string& look);
std::string TileSetFileOf(const std::string& look);  // gfx\tiles\<look>.til

// The grid characters every source knows without a legend line.
const std::map<char, int>& DefaultLegend();

// Reads a source. Every problem is appended to `errors` as "file:line: reason"; true when there was none.
bool ParseMapSource(const std::string& file, const std::string& text, MapSource& out,
                    std::vector<std::string>& errors);

// Checks that the parsed map is a mission that can be played and won; appends "file:line: reason" for
// each fault and returns true when there was none.
bool CheckMapSource(const MapSource& map, std::vector<std::string>& errors);

// The briefing as the world map wraps it into lines of kBriefingLineChars characters (after its
// upper-casing, which keeps the length).
std::vector<std::string> WrapBriefing(const std::string& text, int lineChars = kBriefingLineChars);

// The binary .map file of a checked source.
std::vector<uint8_t> EncodeMap(const MapSource& map);

struct CompiledMap {
  std::string name;  // file stem: the map is written as maps\<name>.map
  MapSource source;
  std::vector<uint8_t> bytes;
};

// Parse, check and encode in one go. `file` is the path used in messages; the stem of its last
// component names the map.
bool CompileMapSource(const std::string& file, const std::string& text, CompiledMap& out,
                      std::vector<std::string>& errors);

}  // namespace content
