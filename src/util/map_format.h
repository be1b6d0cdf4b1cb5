// The map file and the tile-set file: the tile flags, the creature kinds, the mission goals, and the
// layout of both files as field lists (util/field_io.h). The game's map loader and the world map's
// mission reader, the content tool's map and tile-set writers, the test fixtures and the fuzzers all
// read and write them through this one description, so that they can never disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/field_io.h"

enum TileFlags : uint32_t { TILE_WALKABLE = 1, TILE_TRANSPARENT = 2, TILE_SOLID = 4, TILE_RUBBLE = 8 };

enum CreatureKind : int32_t {
  KIND_TERRORIST1 = 0,
  KIND_BOSS_MG = 1,
  KIND_BOSS_PISTOL = 2,
  KIND_BOSS_KNIFE = 3,
  KIND_HOSTAGE = 4,
  KIND_GUARD1 = 5,
  KIND_TERRORIST2 = 6,
  KIND_GUARD2 = 7,
};

enum MissionGoal : int32_t {
  GOAL_ELIMINATE_ALL = 0,
  GOAL_KILL_TARGET = 1,
  GOAL_RESCUE_HOSTAGE = 2,
  GOAL_AIR_STRIKE = 3,
};

// The only map format there is.
constexpr int32_t kMapVersion = 2;

// Widths of the text fields, terminator included.
constexpr size_t kTileSetNameBytes = 64;
constexpr size_t kWaypointNameBytes = 16;  // also a placement's first waypoint
constexpr size_t kBriefingBytes = 2000;
constexpr size_t kTileSpriteNameBytes = 32;

// The map file, section by section. Texts are terminated within their fields.
struct MapHeader {
  int32_t width = 0;  // in tiles
  int32_t height = 0;
  char tileSet[kTileSetNameBytes + 1] = {};  // the tile-set file's game name
  int32_t startCol = 0;                      // the player's start tile
  int32_t startRow = 0;
  int32_t version = kMapVersion;
};

// A creature at its start.
struct Placement {
  int32_t kind = 0;  // CreatureKind
  int32_t col = 0;
  int32_t row = 0;
  int32_t angle = 0;                           // facing, whole degrees
  char waypoint[kWaypointNameBytes + 1] = {};  // its first waypoint, empty for none
};

// The mission block: the goal, the reward, the goal's zone (tiles, both corners included) and the
// briefing.
struct MissionInfo {
  int32_t goal = 0;  // MissionGoal
  int32_t reward = 0;
  int32_t zoneLeft = 0;
  int32_t zoneTop = 0;
  int32_t zoneRight = 0;
  int32_t zoneBottom = 0;
  char briefing[kBriefingBytes + 1] = {};
};

struct WaypointRecord {
  char name[kWaypointNameBytes + 1] = {};
  int32_t col = 0;
  int32_t row = 0;
  char next[kWaypointNameBytes + 1] = {};  // the waypoint after it, empty for none
};

struct MapFile {
  MapHeader header;
  std::vector<uint8_t> grid;  // width x height tile types, row by row from the top
  std::vector<Placement> placements;
  MissionInfo mission;
  std::vector<WaypointRecord> waypoints;
};

// The grid's size in bytes; more than any file holds when a side is not positive.
inline uint64_t GridBytes(const MapHeader& h) {
  return h.width < 1 || h.height < 1 ? UINT64_MAX : uint64_t(h.width) * uint64_t(h.height);
}

template <class Io, class H>
void MapHeaderFields(Io& io, H& h) {
  io.Magic("GRID");
  io.I32(h.width);
  io.I32(h.height);
  io.TerminatedText(h.tileSet, kTileSetNameBytes);
  io.I32(h.startCol);
  io.I32(h.startRow);
  io.I32(h.version);
  io.Pad(36);
}

template <class Io, class P>
void PlacementFields(Io& io, P& p) {
  io.I32(p.kind);
  io.I32(p.col);
  io.I32(p.row);
  io.I32(p.angle);
  io.TerminatedText(p.waypoint, kWaypointNameBytes);
}

template <class Io, class M>
void MissionInfoFields(Io& io, M& m) {
  io.I32(m.goal);
  io.I32(m.reward);
  io.I32(m.zoneLeft);
  io.I32(m.zoneTop);
  io.I32(m.zoneRight);
  io.I32(m.zoneBottom);
  io.TerminatedText(m.briefing, kBriefingBytes);
}

template <class Io, class W>
void WaypointFields(Io& io, W& w) {
  io.TerminatedText(w.name, kWaypointNameBytes);
  io.I32(w.col);
  io.I32(w.row);
  io.TerminatedText(w.next, kWaypointNameBytes);
}

// The sections up to the mission block: all of a map that the world map reads.
template <class Io, class M>
void MapFieldsToMission(Io& io, M& m) {
  MapHeaderFields(io, m.header);
  io.Bytes(m.grid, GridBytes(m.header));
  io.List(m.placements, [](auto& io2, auto& p) { PlacementFields(io2, p); });
  MissionInfoFields(io, m.mission);
}

// The whole map file: the sections above, then the waypoints. Bytes after them are not part of it.
template <class Io, class M>
void MapFields(Io& io, M& m) {
  MapFieldsToMission(io, m);
  io.List(m.waypoints, [](auto& io2, auto& w) { WaypointFields(io2, w); });
}

inline std::vector<uint8_t> MapFileBytes(const MapFile& map) {
  ByteWriter out;
  FieldWriter io(out);
  MapFields(io, map);
  return out.data;
}

// The tile-set file: one record per tile type. A file cut short keeps the whole records before its end.
struct TileTypeRecord {
  char sprite[kTileSpriteNameBytes + 1] = {};  // the picture's game name: a column of 32 x 32 tiles
  int32_t frame = 0;                           // the tile within it
  uint32_t flags = 0;                          // TileFlags
};

struct TileSetFile {
  std::vector<TileTypeRecord> types;
};

template <class Io, class T>
void TileTypeFields(Io& io, T& t) {
  io.TerminatedText(t.sprite, kTileSpriteNameBytes);
  io.I32(t.frame);
  io.U32(t.flags);
}

template <class Io, class S>
void TileSetFields(Io& io, S& s) {
  io.LenientList(s.types, [](auto& io2, auto& t) { TileTypeFields(io2, t); });
}

inline std::vector<uint8_t> TileSetFileBytes(const TileSetFile& set) {
  ByteWriter out;
  FieldWriter io(out);
  TileSetFields(io, set);
  return out.data;
}
