// Checks that a parsed text map is a mission that can be played and won, and its binary encoding.
#include <cstdio>
#include <map>

#include "content/campaign/map_source.h"
#include "content/common/pack.h"

namespace content {

using maprules::Cell;
using maprules::CellCentre;
using maprules::TileGrid;

namespace {

// Patrols walk straight between their waypoints and overshoot and drift a little while they turn, so
// the check keeps their probes a few pixels further out than the game's 8.
constexpr double kPatrolProbe = 10.0;

std::string CellText(Cell c) {
  // Formatted into a buffer: g++ 12 at -O3 warns falsely about the string concatenation's copies.
  char text[40];
  // Cells print as "(col, row)". 40 bytes hold two full ints.
  std::snprintf(text, sizeof text, "(%d, %d)", c.col, c.row);
  return text;
}

// Checker reports each problem as "file:line: why" into the shared error list and counts only its
// own. Run must compute routes_ before the creature and goal checks, which read it through
// Reachable and Attackable.
class Checker {
 public:
  Checker(const MapSource& m, std::vector<std::string>& errors) : m_(m), g_(m.grid), errors_(errors) {}

  int Run() {
    // This returns 0, so an empty grid adds no error here.
    if (m_.rows.empty() || g_.tiles.empty()) return count_;  // the parser has reported the grid
    // A wrong size is reported, but the checks go on so one pass finds more.
    if (g_.width < kMinMapWidth || g_.width > kMaxMapWidth || g_.height < kMinMapHeight ||
        g_.height > kMaxMapHeight) {
      Error(m_.gridLine, "the map is " + std::to_string(g_.width) + "x" + std::to_string(g_.height) +
                             " tiles; it must be between " + std::to_string(kMinMapWidth) + "x" +
                             std::to_string(kMinMapHeight) + " and " + std::to_string(kMaxMapWidth) + "x" +
                             std::to_string(kMaxMapHeight));
    }
    // startLine 0 means no start was given. Then routes_ stays empty and every check that needs
    // the start is skipped.
    bool startOk = m_.startLine != 0 && Standable(m_.startLine, m_.start, "the player start");
    // routes_ holds one value per tile, negative where the player cannot walk from the start.
    if (startOk) routes_ = maprules::RouteSteps(g_, m_.start);
    CheckWaypoints();
    CheckCreatures(startOk);
    // A negative goal means none was set, and no goal checks run.
    if (m_.goal >= 0) CheckGoal(startOk);
    CheckBriefing();
    return count_;
  }

 private:
  void Error(int line, const std::string& why) {
    errors_.push_back(m_.file + ":" + std::to_string(line) + ": " + why);
    ++count_;
  }

  bool Standable(int line, Cell c, const std::string& what) {
    if (!g_.Inside(c)) {
      Error(line, what + " at " + CellText(c) + " lies outside the map");
      return false;
    }
    if (!g_.Walkable(c)) {
      Error(line, what + " at " + CellText(c) + " stands on a tile that is not walkable (" +
                      std::string(maprules::kTileTypes[g_.tiles[g_.IndexOf(c)]].name) + ")");
      return false;
    }
    return true;
  }

  // This is false everywhere while routes_ is empty, that is, when the start was missing or not
  // standable.
  bool Reachable(Cell c) const { return !routes_.empty() && g_.Inside(c) && routes_[g_.IndexOf(c)] >= 0; }

  // The player can get at a creature when it can walk to it, or see it over transparent tiles from
  // somewhere it can walk to (bullets fly where sight goes).
  bool Attackable(Cell c) const {
    if (Reachable(c)) return true;
    if (routes_.empty()) return false;
    // Every tile the player can walk to is tried as a vantage point. The cost is the area times
    // one sight line per call.
    for (int r = 0; r < g_.height; ++r)
      for (int col = 0; col < g_.width; ++col)
        if (routes_[g_.IndexOf({col, r})] >= 0 &&
            maprules::SightLine(g_, CellCentre({col, r}), CellCentre(c), maprules::TILE_TRANSPARENT))
          return true;
    return false;
  }

  // This returns the first waypoint of that name, so a duplicate name resolves to the earliest
  // definition.
  const MapWaypoint* FindWaypoint(const std::string& name) const {
    for (const MapWaypoint& w : m_.waypoints)
      if (w.name == name) return &w;
    return nullptr;
  }

  void CheckWaypoints() {
    std::map<std::string, int> seen;
    for (const MapWaypoint& w : m_.waypoints) {
      auto [it, fresh] = seen.emplace(w.name, w.line);
      // A duplicate is reported against the first definition's line and is still checked.
      if (!fresh)
        Error(w.line, "waypoint `" + w.name + "` is already defined on line " + std::to_string(it->second));
      bool placed = Standable(w.line, w.cell, "waypoint `" + w.name + "`");
      if (w.next.empty()) continue;
      const MapWaypoint* next = FindWaypoint(w.next);
      if (!next) {
        Error(w.line, "waypoint `" + w.name + "` leads to `" + w.next + "`, which is not defined");
        continue;
      }
      // The walk is only tested when both ends are standable, so a bad endpoint is not reported
      // twice.
      if (placed && g_.Inside(next->cell) && g_.Walkable(next->cell) &&
          !maprules::StraightWalkClear(g_, CellCentre(w.cell), CellCentre(next->cell), kPatrolProbe))
        Error(w.line, "the straight walk from waypoint `" + w.name + "` to `" + w.next +
                          "` runs into something that is not walkable");
    }
  }

  void CheckCreatures(bool startOk) {
    std::map<std::pair<int, int>, int> taken;
    for (const MapCreature& c : m_.creatures) {
      std::string what = std::string(kCreatureKindNames[c.kind]);
      bool placed = Standable(c.line, c.cell, what);
      if (placed) {
        // taken keeps the line of the first creature on each tile for the duplicate message.
        auto [it, fresh] = taken.emplace(std::make_pair(c.cell.col, c.cell.row), c.line);
        if (!fresh)
          Error(c.line,
                what + " starts on the same tile as the creature of line " + std::to_string(it->second));
        if (startOk && c.cell == m_.start) Error(c.line, what + " starts on the player's start tile");
      }
      bool walker = c.kind == KIND_TERRORIST1 || c.kind == KIND_TERRORIST2;
      if (walker && c.stands)
        Error(c.line, what + " never stands still (it patrols or roams); a post needs guard1 or guard2");
      if (!walker && !c.waypoint.empty())
        Error(c.line, what + " does not walk waypoints; only terrorist1 and terrorist2 patrol");
      if (!c.waypoint.empty()) {
        const MapWaypoint* w = FindWaypoint(c.waypoint);
        if (!w)
          Error(c.line, what + "'s first waypoint `" + c.waypoint + "` is not defined");
        else if (placed && g_.Inside(w->cell) && g_.Walkable(w->cell) &&
                 !maprules::StraightWalkClear(g_, CellCentre(c.cell), CellCentre(w->cell), kPatrolProbe))
          Error(c.line, "the straight walk from " + what + " to its first waypoint `" + c.waypoint +
                            "` runs into something that is not walkable");
      }
      // Any creature that moves must be able to reach the start tile. It is judged by the start's
      // route table.
      if (placed && startOk && !c.stands && !Reachable(c.cell))
        Error(c.line, what + " at " + CellText(c.cell) + " cannot walk to the player start");
      // Hostages are exempt. Bosses are tested with the facing they turn to, not the map's.
      if (placed && startOk && c.kind != KIND_HOSTAGE &&
          maprules::CreatureSees(g_, CellCentre(c.cell), Facing(c), CellCentre(m_.start)))
        Error(c.line, what + " at " + CellText(c.cell) + " sees the player start at once");
    }
  }

  // A boss guarding a hostage turns to it at once; everyone else keeps the facing of the map.
  double Facing(const MapCreature& c) const {
    // A boss faces the first hostage in the list.
    if (c.kind == KIND_BOSS_MG || c.kind == KIND_BOSS_PISTOL || c.kind == KIND_BOSS_KNIFE)
      for (const MapCreature& h : m_.creatures)
        if (h.kind == KIND_HOSTAGE) return maprules::AngleTo(CellCentre(c.cell), CellCentre(h.cell));
    return c.facing;
  }

  bool ZoneInside() {
    const maprules::Zone& z = m_.zone;
    // The zone must fit in columns 0..width−1 and rows 0..height−1.
    if (z.left < 0 || z.top < 0 || z.right >= g_.width || z.bottom >= g_.height) {
      Error(m_.zoneLine, "the zone reaches outside the map");
      return false;
    }
    return true;
  }

  void CheckGoal(bool startOk) {
    const maprules::Zone& z = m_.zone;
    switch (m_.goal) {
      case GOAL_ELIMINATE_ALL: {
        if (m_.creatures.empty()) Error(m_.goalLine, "eliminate_all without any creature is won at once");
        for (const MapCreature& c : m_.creatures) {
          if (c.kind == KIND_HOSTAGE)
            Error(c.line, "a hostage on an eliminate_all map would have to be killed to win");
          else if (startOk && c.stands && g_.Inside(c.cell) && !Attackable(c.cell))
            Error(c.line, std::string(kCreatureKindNames[c.kind]) + " at " + CellText(c.cell) +
                              " can neither be reached nor seen from where the player can walk");
        }
        break;
      }
      case GOAL_KILL_TARGET: {
        // Without a zone, or with a zone outside the map, no target check runs.
        if (!m_.hasZone || !ZoneInside()) break;
        // The target is the first creature in the list standing on the zone's top-left tile.
        Cell t{z.left, z.top};
        const MapCreature* target = nullptr;
        for (const MapCreature& c : m_.creatures)
          if (c.cell == t) {
            target = &c;
            break;
          }
        if (!target) {
          Error(m_.zoneLine,
                "no creature starts on the zone's top-left tile " + CellText(t) + ", the target");
        } else if (target->kind == KIND_HOSTAGE) {
          Error(m_.zoneLine, "the target on the zone's top-left tile is a hostage");
        } else if (startOk && t == m_.start) {
          Error(m_.zoneLine, "the player starts on the target's tile and would be taken for the target");
        } else if (startOk && !Attackable(t)) {
          Error(target->line, "the target can neither be reached nor seen from where the player can walk");
        }
        break;
      }
      case GOAL_RESCUE_HOSTAGE: {
        if (!m_.hasZone || !ZoneInside()) break;
        const MapCreature* hostage = nullptr;
        for (const MapCreature& c : m_.creatures)
          if (c.kind == KIND_HOSTAGE) {
            if (hostage)
              Error(c.line, "only the first hostage counts for the goal; a second one is never rescued");
            else
              hostage = &c;
          }
        if (!hostage) {
          Error(m_.goalLine, "rescue_hostage needs a hostage");
          break;
        }
        // A hostage outside the map or on an unwalkable tile was already reported by
        // CheckCreatures.
        if (!g_.Inside(hostage->cell) || !g_.Walkable(hostage->cell)) break;
        if (z.Contains(hostage->cell)) Error(hostage->line, "the hostage already stands in the rescue zone");
        if (startOk && !Reachable(hostage->cell))
          Error(hostage->line, "the player cannot walk to the hostage");
        // This runs even without a start, because it only needs the hostage's tile and the zone.
        if (!maprules::RouteIntoZone(g_, hostage->cell, z))
          Error(hostage->line, "no walking route leads from the hostage into the rescue zone");
        break;
      }
      case GOAL_AIR_STRIKE: {
        if (!m_.hasZone || !ZoneInside() || !startOk) break;
        // Aiming positions are limited to tiles the player can walk to.
        auto standable = [&](Cell c) { return Reachable(c); };
        if (!maprules::FindZoneAim(g_, z, standable))
          Error(m_.zoneLine,
                "the zone cannot be marked: no heading from a tile the player can walk to ends the 750-pixel "
                "aim inside it");
        break;
      }
    }
  }

  void CheckBriefing() {
    // Without a briefing line there is nothing to check.
    if (m_.briefingLine == 0) return;
    if (m_.briefing.empty()) Error(m_.briefingLine, "the briefing is empty");
    if (m_.briefing.size() > kMaxBriefingBytes)
      Error(m_.briefingLine, "the briefing has " + std::to_string(m_.briefing.size()) + " bytes; at most " +
                                 std::to_string(kMaxBriefingBytes) + " fit");
    // Wrapping is checked even when the byte limit already failed, so both errors can appear.
    std::vector<std::string> lines = WrapBriefing(m_.briefing);
    if (int(lines.size()) > kMaxBriefingLines)
      Error(m_.briefingLine, "the briefing wraps into " + std::to_string(lines.size()) + " lines of " +
                                 std::to_string(kBriefingLineChars) + " characters; the world map shows " +
                                 std::to_string(kMaxBriefingLines) + " under the payment line");
  }

  // The checker holds references to the map and the error list, so it must not outlive them. g_
  // refers to the map's own grid.
  const MapSource& m_;
  const TileGrid& g_;
  std::vector<std::string>& errors_;
  std::vector<int> routes_;
  // Errors already in errors_ before Run do not count here.
  int count_ = 0;
};

}  // namespace

bool CheckMapSource(const MapSource& map, std::vector<std::string>& errors) {
  // The result is true when this map added no errors, whatever the list held before.
  return Checker(map, errors).Run() == 0;
}

std::vector<uint8_t> EncodeMap(const MapSource& m) {
  MapFile f;
  f.header.width = m.grid.width;
  f.header.height = m.grid.height;
  // Only the tile-set file name for the look is stored, not the tiles themselves.
  SetText(f.header.tileSet, TileSetFileOf(m.look));
  f.header.startCol = m.start.col;
  f.header.startRow = m.start.row;
  f.grid = m.grid.tiles;
  for (const MapCreature& c : m.creatures) {
    Placement& p = f.placements.emplace_back();
    p.kind = c.kind;
    p.col = c.cell.col;
    p.row = c.cell.row;
    // The map's facing is stored, not the turned facing that Facing gives bosses.
    p.angle = c.facing;
    SetText(p.waypoint, c.waypoint);
  }
  f.mission.goal = m.goal;
  f.mission.reward = m.reward;
  // A map without a zone stores a value-initialised Zone.
  const maprules::Zone z = m.hasZone ? m.zone : maprules::Zone{};
  f.mission.zoneLeft = z.left;
  f.mission.zoneTop = z.top;
  f.mission.zoneRight = z.right;
  f.mission.zoneBottom = z.bottom;
  SetText(f.mission.briefing, m.briefing);
  for (const MapWaypoint& w : m.waypoints) {
    WaypointRecord& r = f.waypoints.emplace_back();
    SetText(r.name, w.name);
    r.col = w.cell.col;
    r.row = w.cell.row;
    SetText(r.next, w.next);
  }
  return MapFileBytes(f);
}

bool CompileMapSource(const std::string& file, const std::string& text, CompiledMap& out,
                      std::vector<std::string>& errors) {
  // The name is the file's base name up to its last dot, splitting on either slash. For example,
  // "maps/a.b.txt" gives "a.b".
  size_t slash = file.find_last_of("/\\");
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  size_t dot = base.rfind('.');
  out.name = dot == std::string::npos ? base : base.substr(0, dot);
  // The bytes are cleared so a failed compile leaves them empty.
  out.bytes.clear();
  bool ok = ParseMapSource(file, text, out.source, errors);
  // The checks run on whatever parsed, so one pass reports as much as it can.
  ok = CheckMapSource(out.source, errors) && ok;
  if (ok) out.bytes = EncodeMap(out.source);
  return ok;
}

}  // namespace content
