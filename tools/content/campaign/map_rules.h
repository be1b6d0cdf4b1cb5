// Pure map questions shared by the campaign compiler, its tests and any later content check in the
// game: tile flags of the default tile sets, walking routes over the tile grid, the game's sight-line
// walk (the game's own rules from math/world_rules.h), the designator's aim point and straight patrol walks.
// Header-only and free of the tool's other code, so whoever includes it links nothing else.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "math/tile_size.h"
#include "math/world_rules.h"
#include "util/map_format.h"

namespace maprules {

// The tile flags of the shared map format.
using ::TILE_RUBBLE;
using ::TILE_SOLID;
using ::TILE_TRANSPARENT;
using ::TILE_WALKABLE;

constexpr int kTileTypeCount = 16;
using ::kTileSize;

// The 16 tile types that every tile set of the default pack holds in this order.
struct TileTypeInfo {
  std::string_view name;
  uint32_t flags;
};
constexpr std::array<TileTypeInfo, kTileTypeCount> kTileTypes = {{
    {"void", TILE_SOLID},
    {"floor", TILE_WALKABLE | TILE_TRANSPARENT},
    {"floor2", TILE_WALKABLE | TILE_TRANSPARENT},
    {"floor3", TILE_WALKABLE | TILE_TRANSPARENT},
    {"wall", TILE_SOLID},
    {"wall2", TILE_SOLID},
    {"window", TILE_TRANSPARENT | TILE_SOLID},
    {"water", TILE_TRANSPARENT},
    {"crate", TILE_SOLID},
    {"door", TILE_WALKABLE | TILE_TRANSPARENT},
    {"rubble", TILE_WALKABLE | TILE_TRANSPARENT | TILE_RUBBLE},
    {"rubble2", TILE_WALKABLE | TILE_TRANSPARENT | TILE_RUBBLE},
    {"path", TILE_WALKABLE | TILE_TRANSPARENT},
    {"fence", TILE_TRANSPARENT},
    {"marking", TILE_WALKABLE | TILE_TRANSPARENT},
    {"pillar", TILE_SOLID},
}};

// Index of a tile type by name, or -1.
inline int TileTypeByName(std::string_view name) {
  for (int i = 0; i < kTileTypeCount; ++i)
    if (kTileTypes[size_t(i)].name == name) return i;
  return -1;
}

struct Cell {
  int col = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
};

struct Point {
  double x = 0;
  double y = 0;
};

// Tile rectangle, both corners included.
struct Zone {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(Cell c) const { return c.col >= left && c.col <= right && c.row >= top && c.row <= bottom; }
};

inline Point CellCentre(Cell c) {
  return {c.col * 32.0 + 16.0, c.row * 32.0 + 16.0};
}

// The game's rounding rule, angles, turns, cheap distance and sight line are the game's own
// (math/world_rules.h), taken in double.
inline int RoundToInt(double v) {
  return world::RoundToInt(v);
}

// Tile under a pixel point, the way creatures and the zone test take it (rounding, then a floor
// division by 32).
inline Cell CellOf(Point p) {
  return {RoundToInt(p.x) >> 5, RoundToInt(p.y) >> 5};
}

// Eight-direction length in which a diagonal step counts 1.5 (the AI's sight range uses it).
inline double Distance8(Point a, Point b) {
  return world::Distance8(a.x, a.y, b.x, b.y);
}

// Direction from a to b in degrees: 0 up the screen, 90 right, clockwise; -1 when a equals b.
inline double AngleTo(Point a, Point b) {
  return world::AngleTo(a.x, a.y, b.x, b.y);
}

// Signed turn from a to b in [-180, 180].
inline double AngleDiff(double a, double b) {
  return world::AngleDiff(a, b);
}

// Unit step of a whole-degree heading, from the game's own sine table: (sin, -cos), so 0 points up.
inline Point Direction(int degrees) {
  struct Tables {
    double sine[360];
    double cosine[360];
    Tables() { world::BuildSineTables(sine, cosine); }
  };
  static const Tables tables;
  const int d = ((degrees % 360) + 360) % 360;
  return {tables.sine[d], -tables.cosine[d]};
}

// A map's tile grid with the flags of the default tile sets.
struct TileGrid {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> tiles;  // row by row

  bool Inside(Cell c) const { return c.col >= 0 && c.row >= 0 && c.col < width && c.row < height; }
  // Flags of a tile; outside the grid only TILE_SOLID, as the game answers. A byte beyond the table
  // has no flags.
  uint32_t Flags(Cell c) const {
    if (!Inside(c)) return TILE_SOLID;
    uint8_t t = tiles[size_t(c.row) * size_t(width) + size_t(c.col)];
    return t < kTileTypeCount ? kTileTypes[t].flags : 0;
  }
  bool Walkable(Cell c) const { return (Flags(c) & TILE_WALKABLE) != 0; }
  bool Transparent(Cell c) const { return (Flags(c) & TILE_TRANSPARENT) != 0; }
  size_t IndexOf(Cell c) const { return size_t(c.row) * size_t(width) + size_t(c.col); }
};

// One step of a walking route: into a walkable tile inside the grid; a diagonal step only where at
// least one of the two orthogonal tiles beside it is walkable (a route may cut one corner, never squeeze
// between two blocked tiles). This is the neighbour rule of the creatures' path search.
inline bool CanStep(const TileGrid& g, Cell from, int dc, int dr) {
  Cell to{from.col + dc, from.row + dr};
  if (!g.Inside(to) || !g.Walkable(to)) return false;
  if (dc != 0 && dr != 0)
    return g.Walkable({from.col + dc, from.row}) || g.Walkable({from.col, from.row + dr});
  return true;
}

// Steps of the shortest walking route from `start` to every tile; -1 where no route leads. Empty when
// the start itself is not walkable.
inline std::vector<int> RouteSteps(const TileGrid& g, Cell start) {
  std::vector<int> steps(g.tiles.size(), -1);
  if (!g.Inside(start) || !g.Walkable(start)) return steps;
  std::deque<Cell> open{start};
  steps[g.IndexOf(start)] = 0;
  while (!open.empty()) {
    Cell c = open.front();
    open.pop_front();
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        if ((dc == 0 && dr == 0) || !CanStep(g, c, dc, dr)) continue;
        Cell n{c.col + dc, c.row + dr};
        int& s = steps[g.IndexOf(n)];
        if (s >= 0) continue;
        s = steps[g.IndexOf(c)] + 1;
        open.push_back(n);
      }
  }
  return steps;
}

inline bool RouteExists(const TileGrid& g, Cell from, Cell to) {
  if (!g.Inside(to)) return false;
  std::vector<int> s = RouteSteps(g, from);
  return s[g.IndexOf(to)] >= 0;
}

// True when a walking route leads from `from` onto any tile of the zone.
inline bool RouteIntoZone(const TileGrid& g, Cell from, const Zone& z) {
  std::vector<int> s = RouteSteps(g, from);
  for (int r = std::max(0, z.top); r <= std::min(g.height - 1, z.bottom); ++r)
    for (int c = std::max(0, z.left); c <= std::min(g.width - 1, z.right); ++c)
      if (s[g.IndexOf({c, r})] >= 0) return true;
  return false;
}

// The game's sight-line walk (see world::SightLine) over the grid: true when every tested tile has all
// bits of `mask`; otherwise false, with the blocking point in `blocked`.
inline bool SightLine(const TileGrid& g, Point from, Point to, uint32_t mask, Point* blocked = nullptr) {
  world::PixelPoint hit;
  const bool clear = world::SightLine(
      from.x, from.y, to.x, to.y, mask,
      [&g](int32_t col, int32_t row) {
        return g.Flags({col, row});
      },
      &hit);
  if (!clear && blocked) *blocked = {double(hit.x), double(hit.y)};
  return clear;
}

// Length of the laser aim of the sniper rifle and the target designator.
constexpr double kAimLength = 750.0;

// Where the laser aim from `from` along a whole-degree heading ends: 750 pixels out, or at the point
// where the first tile that is not transparent stops it.
inline Point AimPoint(const TileGrid& g, Point from, int degrees) {
  Point d = Direction(degrees);
  Point far{from.x + kAimLength * d.x, from.y + kAimLength * d.y};
  Point hit = far;
  if (!SightLine(g, from, far, TILE_TRANSPARENT, &hit)) return hit;
  return far;
}

// The headings the player can hold with the designator: it starts a mission facing 180 degrees and
// turns in steps of 9 or 4.5 degrees, so its whole-degree aim is a multiple of 4.5 rounded.
inline std::vector<int> DesignatorHeadings() {
  std::vector<int> out;
  for (int k = 0; k < 80; ++k) out.push_back(RoundToInt(180.0 + k * 4.5) % 360);
  return out;
}

// A designator heading from a standing place and the point where its aim ends.
struct ZoneAim {
  int degrees = 0;
  Point aim;
};

// A heading the designator can hold from `p` whose aim ends inside the zone, or none. `clear(from, to,
// &blocked)` is the sight-line walk over transparent tiles. Only headings that point between the zone's
// corners can end in it.
template <class Clear>
std::optional<ZoneAim> AimIntoZone(Point p, const Zone& z, Clear clear) {
  const Point corners[4] = {{z.left * 32.0, z.top * 32.0},
                            {(z.right + 1) * 32.0, z.top * 32.0},
                            {z.left * 32.0, (z.bottom + 1) * 32.0},
                            {(z.right + 1) * 32.0, (z.bottom + 1) * 32.0}};
  bool inside = z.Contains(CellOf(p));
  double nearest = 1e9;
  for (const Point& k : corners) nearest = std::min(nearest, std::hypot(k.x - p.x, k.y - p.y));
  if (!inside && nearest > kAimLength + 64) return std::nullopt;
  double centre = AngleTo(p, {(z.left + z.right + 1) * 16.0, (z.top + z.bottom + 1) * 16.0});
  double spread = 0;
  for (const Point& k : corners) spread = std::max(spread, std::fabs(AngleDiff(centre, AngleTo(p, k))));
  for (int h : DesignatorHeadings()) {
    if (centre >= 0 && !inside && std::fabs(AngleDiff(centre, h)) > spread + 1) continue;
    Point d = Direction(h);
    Point aim{p.x + kAimLength * d.x, p.y + kAimLength * d.y};
    Point blocked = aim;
    if (!clear(p, aim, &blocked)) aim = blocked;
    if (z.Contains(CellOf(aim))) return ZoneAim{h, aim};
  }
  return std::nullopt;
}

struct AimWitness {
  Cell stand;
  int degrees = 0;
  Point aim;
};

// A place from which the designator's aim point falls into the zone: the player stands on the centre of
// a tile that `standable` allows and holds one of the designator headings. None when there is no such
// place.
template <class Standable>
std::optional<AimWitness> FindZoneAim(const TileGrid& g, const Zone& z, Standable standable) {
  auto clear = [&](Point from, Point to, Point* blocked) {
    return SightLine(g, from, to, TILE_TRANSPARENT, blocked);
  };
  for (int r = 0; r < g.height; ++r)
    for (int c = 0; c < g.width; ++c) {
      Cell stand{c, r};
      if (!g.Walkable(stand) || !standable(stand)) continue;
      if (auto a = AimIntoZone(CellCentre(stand), z, clear)) return AimWitness{stand, a->degrees, a->aim};
    }
  return std::nullopt;
}

// Whether a creature walking straight from `from` to `to` keeps its four probe points (`probe` pixels
// right, left, up and down of its centre) on walkable tiles all the way: patrols walk straight between
// their waypoints, without a path search.
inline bool StraightWalkClear(const TileGrid& g, Point from, Point to, double probe = 8.0) {
  double len = std::hypot(to.x - from.x, to.y - from.y);
  int steps = std::max(1, int(std::ceil(len)));
  for (int i = 0; i <= steps; ++i) {
    double t = double(i) / steps;
    Point p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    const Point probes[4] = {{p.x + probe, p.y}, {p.x - probe, p.y}, {p.x, p.y - probe}, {p.x, p.y + probe}};
    for (const Point& q : probes)
      if (!g.Walkable(CellOf(q))) return false;
  }
  return true;
}

// An AI creature's view: within half its 120-degree cone, a free sight line, and at most 400 pixels of
// eight-direction distance.
constexpr double kSightRange = 400.0;
constexpr double kFieldOfView = 120.0;

inline bool CreatureSees(const TileGrid& g, Point eye, double facing, Point target) {
  if (std::fabs(AngleDiff(facing, AngleTo(eye, target))) > kFieldOfView * 0.5) return false;
  if (!SightLine(g, eye, target, TILE_TRANSPARENT)) return false;
  return Distance8(eye, target) <= kSightRange;
}

}  // namespace maprules
