// What the enemies of a mission watch from their posts and along their patrols, and the shortest walking
// route from the player start to the mission's goal that none of them can see. The campaign report uses it
// to show that every mission makes the player deal with a guard or a patrol; the content check runs the
// same search with the game's own sight test and walking rule.
//
// Header-only and free of the tool's other code. The search works over any `World` that answers:
//   bool Walkable(Cell) const;
//   bool CanStep(Cell from, int dc, int dr) const;           // the creatures' neighbour rule
//   bool Clear(Point from, Point to, Point* blocked) const;  // the sight line over transparent tiles
//   bool Sees(size_t enemy, const Pose& pose, Point p) const;
// where Sees asks whether enemy number `enemy`, standing and facing as `pose` says, sees the point.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

#include "content/campaign/map_rules.h"

namespace maprules {

// Where an enemy stands and which way it looks. A facing below 0 looks all round: a terrorist without a
// patrol roams and turns every way.
struct Pose {
  Point eye;
  double facing = 0;
};

// Patrols are sampled this many pixels apart along their walk: they walk a pixel a frame and look every
// 10 frames, so any place of the walk can be one where they look.
constexpr double kPatrolSampleStep = 8.0;
// Patrols turn at most 5 degrees a frame towards their next waypoint.
constexpr double kPatrolTurnStep = 5.0;
// A patrol counts as at its waypoint within 4 pixels.
constexpr double kWaypointReach = 4.0;

// The poses of a terrorist that starts at `start` facing `facing` and walks to the points of `walk` in
// turn. With `loopsTo` >= 0 it walks on from the last point to walk[loopsTo] and round again; otherwise
// it stops patrolling at the last point (and roams from there). At every point it turns on the spot in
// the direction the game turns it (the shorter way), so every heading of the turn is a pose.
inline std::vector<Pose> PatrolPoses(Point start, double facing, const std::vector<Point>& walk,
                                     int loopsTo) {
  std::vector<Pose> out{{start, facing}};
  Point at = start;
  double heading = facing;
  auto turnTo = [&](double want) {
    double d = AngleDiff(heading, want);
    int n = int(std::ceil(std::fabs(d) / kPatrolTurnStep));
    for (int i = 1; i <= n; ++i) out.push_back({at, heading + d * i / n});
    heading = want;
  };
  auto walkTo = [&](Point to) {
    if (std::fabs(to.x - at.x) <= kWaypointReach && std::fabs(to.y - at.y) <= kWaypointReach) return;
    turnTo(AngleTo(at, to));
    double length = std::hypot(to.x - at.x, to.y - at.y);
    int n = std::max(1, int(std::ceil(length / kPatrolSampleStep)));
    for (int i = 1; i <= n; ++i)
      out.push_back({{at.x + (to.x - at.x) * i / n, at.y + (to.y - at.y) * i / n}, heading});
    at = to;
  };
  for (const Point& p : walk) walkTo(p);
  if (loopsTo >= 0 && size_t(loopsTo) < walk.size()) {
    walkTo(walk[size_t(loopsTo)]);
    size_t next = size_t(loopsTo) + 1 < walk.size() ? size_t(loopsTo) + 1 : 0;
    if (next != size_t(loopsTo)) turnTo(AngleTo(at, walk[next]));
  }
  return out;
}

// One enemy as the search sees it.
struct Watcher {
  std::vector<Pose> poses;
  // After its poses it roams from `roamFrom`: every tile it can walk to, looking all round.
  bool roams = false;
  Cell roamFrom;
  // The tile it holds (a guard or a boss); nobody walks through it. {-1, -1} for a walker.
  Cell post{-1, -1};
  // False for the target of a kill_target mission: the target seeing the agent is no obstacle on the way
  // to it, getting at the target is the goal.
  bool counts = true;
  bool Stands() const { return post.col >= 0; }
};

// The places at which the agent can be seen on a tile: its centre and the points 10 pixels from it each
// way. A tile is watched when enemies see all five: the agent slips through a tile unseen when even one is
// hidden, as it can keep to that side.
constexpr int kTileSamples = 5;
constexpr double kSampleOffset = 10.0;
inline Point TileSample(Cell c, int i) {
  static constexpr int dx[kTileSamples] = {0, 1, -1, 0, 0}, dy[kTileSamples] = {0, 0, 0, 1, -1};
  Point p = CellCentre(c);
  return {p.x + dx[i] * kSampleOffset, p.y + dy[i] * kSampleOffset};
}
constexpr uint8_t kAllSamplesSeen = (1u << kTileSamples) - 1;

// Tiles in walking order from `from` (itself first); empty when it is not walkable.
template <class World>
std::vector<Cell> WalkableFrom(const World& w, int width, int height, Cell from) {
  std::vector<Cell> out;
  if (from.col < 0 || from.row < 0 || from.col >= width || from.row >= height || !w.Walkable(from))
    return out;
  std::vector<uint8_t> seen(size_t(width) * size_t(height), 0);
  seen[size_t(from.row) * size_t(width) + size_t(from.col)] = 1;
  out.push_back(from);
  for (size_t i = 0; i < out.size(); ++i)
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        Cell n{out[i].col + dc, out[i].row + dr};
        if ((dc == 0 && dr == 0) || n.col < 0 || n.row < 0 || n.col >= width || n.row >= height) continue;
        uint8_t& s = seen[size_t(n.row) * size_t(width) + size_t(n.col)];
        if (s || !w.CanStep(out[i], dc, dr)) continue;
        s = 1;
        out.push_back(n);
      }
  return out;
}

// Per tile, which of its sample points an enemy sees from some pose (bit i for TileSample(c, i)); only
// the enemies for which `which(watcher)` holds look. Only walkable tiles are looked at; the others stay 0.
template <class World, class Which>
std::vector<uint8_t> SeenSamples(const World& w, int width, int height, const std::vector<Watcher>& enemies,
                                 Which which) {
  std::vector<uint8_t> seen(size_t(width) * size_t(height), 0);
  auto look = [&](size_t enemy, const Pose& pose) {
    int c0 = std::max(0, int((pose.eye.x - kSightRange) / kTileSize) - 1);
    int c1 = std::min(width - 1, int((pose.eye.x + kSightRange) / kTileSize) + 1);
    int r0 = std::max(0, int((pose.eye.y - kSightRange) / kTileSize) - 1);
    int r1 = std::min(height - 1, int((pose.eye.y + kSightRange) / kTileSize) + 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        uint8_t& s = seen[size_t(r) * size_t(width) + size_t(c)];
        if (s == kAllSamplesSeen || !w.Walkable({c, r})) continue;
        for (int i = 0; i < kTileSamples; ++i)
          if (!(s & (1u << i)) && w.Sees(enemy, pose, TileSample({c, r}, i))) s = uint8_t(s | (1u << i));
      }
  };
  for (size_t e = 0; e < enemies.size(); ++e) {
    if (!enemies[e].counts || !which(enemies[e])) continue;
    for (const Pose& p : enemies[e].poses) look(e, p);
    if (enemies[e].roams)
      for (Cell c : WalkableFrom(w, width, height, enemies[e].roamFrom)) look(e, {CellCentre(c), -1.0});
  }
  return seen;
}

// A route of tiles, the start first, and its length in tiles (a diagonal step counts 1.5, as the game's
// distances do).
struct Route {
  std::vector<Cell> cells;
  double tiles = 0;
};

// The shortest route from `start` over tiles where `free` is set that passes the stages in order: it
// reaches a tile of stages[0], goes on from there to a tile of stages[1], and so on (a tile may serve
// several stages at once). None when there is no such route or the start is not free.
template <class World>
std::optional<Route> ShortestRoute(const World& w, int width, int height, Cell start,
                                   const std::vector<uint8_t>& free,
                                   const std::vector<std::vector<uint8_t>>& stages) {
  const size_t cells = size_t(width) * size_t(height);
  auto index = [&](Cell c) { return size_t(c.row) * size_t(width) + size_t(c.col); };
  if (stages.empty() || start.col < 0 || start.row < 0 || start.col >= width || start.row >= height ||
      !free[index(start)])
    return std::nullopt;
  const size_t layers = stages.size() + 1;  // layer k: the first k stages are passed
  std::vector<int> cost(layers * cells, -1);
  std::vector<size_t> from(layers * cells, SIZE_MAX);
  using Entry = std::pair<int, size_t>;  // half tiles, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  auto relax = [&](size_t node, int c, size_t prev) {
    if (cost[node] >= 0 && cost[node] <= c) return;
    cost[node] = c;
    from[node] = prev;
    open.push({c, node});
  };
  relax(index(start), 0, SIZE_MAX);
  std::vector<int> settled(layers * cells, 0);
  while (!open.empty()) {
    auto [c, node] = open.top();
    open.pop();
    if (settled[node]) continue;
    settled[node] = 1;
    size_t layer = node / cells, at = node % cells;
    Cell here{int(at % size_t(width)), int(at / size_t(width))};
    if (layer == stages.size()) {
      Route route;
      route.tiles = c / 2.0;
      for (size_t n = node; n != SIZE_MAX; n = from[n]) {
        Cell k{int((n % cells) % size_t(width)), int((n % cells) / size_t(width))};
        if (route.cells.empty() || !(route.cells.back() == k)) route.cells.push_back(k);
      }
      std::reverse(route.cells.begin(), route.cells.end());
      return route;
    }
    if (stages[layer][at]) relax(node + cells, c, node);
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        Cell n{here.col + dc, here.row + dr};
        if ((dc == 0 && dr == 0) || n.col < 0 || n.row < 0 || n.col >= width || n.row >= height) continue;
        if (!free[index(n)] || !w.CanStep(here, dc, dr)) continue;
        relax(layer * cells + index(n), c + (dc != 0 && dr != 0 ? 3 : 2), node);
      }
  }
  return std::nullopt;
}

// How far the player shoots at a target it means to hit: the target on the screen with the agent in the
// middle of it (half the 640 x 480 view each way).
constexpr double kShotReachX = 320.0;
constexpr double kShotReachY = 240.0;
// The hostage follows once the agent comes this close (the game's eight-direction distance).
constexpr double kHostageReach = 32.0;

// What a mission asks of the player, as far as the route to its goal is concerned.
struct MissionLayout {
  int width = 0;
  int height = 0;
  Cell start;
  int goal = 0;  // 0 eliminate all, 1 kill the target, 2 rescue the hostage, 3 air strike
  Zone zone;
  std::optional<Point> target;   // kill_target
  std::optional<Point> hostage;  // rescue_hostage
  std::vector<Watcher> enemies;
};

struct UnseenRouteResult {
  // False for eliminate_all: every enemy is the goal, so there is no place to reach past them.
  bool hasGoalPlace = false;
  std::vector<uint8_t> seenByPosts;  // SeenSamples of the guards and bosses
  std::vector<uint8_t> seen;         // SeenSamples of every enemy: posts and the whole walk of every patrol
  std::vector<uint8_t> goal;         // tiles of the last stage (where the goal is done), for showing
  // The shortest route that no enemy sees from its post or anywhere on its patrol, if there is one.
  std::optional<Route> route;
  // The shortest route that no guard or boss sees, if there is one. Patrols are left out: a patient
  // player lets a patrol walk by, but a guard has to be dealt with.
  std::optional<Route> routePastPosts;
  // Without such a route: the fewest guards and bosses the player must deal with (kill, gas or lure
  // away) before one opens; -1 when more than kMostGuardsTried would be needed.
  int guardsToDealWith = 0;
};

// The search for the fewest guards to deal with tries every group of up to this many.
constexpr int kMostGuardsTried = 4;

// The stages of the goal: a tile from which the target can be shot; a tile next to the hostage and then one
// in the zone; a tile from which the designator marks the zone.
template <class World>
std::vector<std::vector<uint8_t>> GoalStages(const World& w, const MissionLayout& m) {
  const size_t cells = size_t(m.width) * size_t(m.height);
  auto stage = [&](auto holds) {
    std::vector<uint8_t> s(cells, 0);
    for (int r = 0; r < m.height; ++r)
      for (int c = 0; c < m.width; ++c)
        if (w.Walkable({c, r}) && holds(Cell{c, r})) s[size_t(r) * size_t(m.width) + size_t(c)] = 1;
    return s;
  };
  std::vector<std::vector<uint8_t>> out;
  if (m.goal == 1 && m.target) {
    Point t = *m.target;
    out.push_back(stage([&](Cell c) {
      Point p = CellCentre(c);
      return std::fabs(p.x - t.x) <= kShotReachX && std::fabs(p.y - t.y) <= kShotReachY &&
             w.Clear(p, t, nullptr);
    }));
  } else if (m.goal == 2 && m.hostage) {
    Point h = *m.hostage;
    out.push_back(stage([&](Cell c) { return Distance8(CellCentre(c), h) <= kHostageReach; }));
    out.push_back(stage([&](Cell c) { return m.zone.Contains(c); }));
  } else if (m.goal == 3) {
    out.push_back(stage([&](Cell c) {
      auto clear = [&](Point from, Point to, Point* blocked) { return w.Clear(from, to, blocked); };
      return AimIntoZone(CellCentre(c), m.zone, clear).has_value();
    }));
  }
  return out;
}

template <class World>
UnseenRouteResult FindUnseenRoute(const World& w, const MissionLayout& m) {
  UnseenRouteResult r;
  const size_t cells = size_t(m.width) * size_t(m.height);
  // Each guard's watch on its own, so that the search can leave out the ones the player deals with.
  std::vector<size_t> guards;
  std::vector<std::vector<uint8_t>> seenByGuard;
  for (size_t e = 0; e < m.enemies.size(); ++e) {
    if (!m.enemies[e].Stands() || !m.enemies[e].counts) continue;
    guards.push_back(e);
    const Watcher* only = &m.enemies[e];
    seenByGuard.push_back(
        SeenSamples(w, m.width, m.height, m.enemies, [only](const Watcher& x) { return &x == only; }));
  }
  auto seenByGuards = [&](uint32_t left) {
    std::vector<uint8_t> seen(cells, 0);
    for (size_t k = 0; k < guards.size(); ++k)
      if (left & (1u << k))
        for (size_t i = 0; i < cells; ++i) seen[i] = uint8_t(seen[i] | seenByGuard[k][i]);
    return seen;
  };
  const uint32_t allGuards = guards.size() >= 32 ? ~0u : (1u << guards.size()) - 1;  // bit k: guards[k]
  r.seenByPosts = seenByGuards(allGuards);
  r.seen = SeenSamples(w, m.width, m.height, m.enemies, [](const Watcher& e) { return !e.Stands(); });
  for (size_t i = 0; i < cells; ++i) r.seen[i] = uint8_t(r.seen[i] | r.seenByPosts[i]);
  std::vector<std::vector<uint8_t>> stages = GoalStages(w, m);
  r.hasGoalPlace = !stages.empty();
  if (!r.hasGoalPlace) return r;
  r.goal = stages.back();
  // Walkable tiles that are not watched and not held by one of the guards left in place.
  auto freeOf = [&](const std::vector<uint8_t>& seen, uint32_t left) {
    std::vector<uint8_t> free(cells, 0);
    for (int row = 0; row < m.height; ++row)
      for (int col = 0; col < m.width; ++col) {
        size_t i = size_t(row) * size_t(m.width) + size_t(col);
        free[i] = w.Walkable({col, row}) && seen[i] != kAllSamplesSeen;
      }
    for (size_t e = 0; e < m.enemies.size(); ++e) {
      const Watcher& x = m.enemies[e];
      auto k = std::find(guards.begin(), guards.end(), e);
      bool gone =
          k != guards.end() && size_t(k - guards.begin()) < 32 && !(left & (1u << (k - guards.begin())));
      if (x.Stands() && !gone && x.post.col < m.width && x.post.row >= 0 && x.post.row < m.height)
        free[size_t(x.post.row) * size_t(m.width) + size_t(x.post.col)] = 0;
    }
    return free;
  };
  r.route = ShortestRoute(w, m.width, m.height, m.start, freeOf(r.seen, allGuards), stages);
  r.routePastPosts = ShortestRoute(w, m.width, m.height, m.start, freeOf(r.seenByPosts, allGuards), stages);
  // The fewest guards to deal with: the smallest group whose removal opens a route past the others.
  r.guardsToDealWith = 0;
  const bool tryGroups = guards.size() <= 16;
  for (int n = 1; tryGroups && !r.routePastPosts && r.guardsToDealWith == 0 && n <= int(guards.size()) &&
                  n <= kMostGuardsTried;
       ++n) {
    bool found = false;
    for (uint32_t gone = 1; gone <= allGuards && !found; ++gone) {
      if (std::popcount(gone) != n) continue;
      uint32_t left = allGuards & ~gone;
      found =
          ShortestRoute(w, m.width, m.height, m.start, freeOf(seenByGuards(left), left), stages).has_value();
    }
    if (found) r.guardsToDealWith = n;
  }
  if (!r.routePastPosts && r.guardsToDealWith == 0) r.guardsToDealWith = -1;
  return r;
}

// The World of a tile grid with the default tile sets' flags, the game's sight line and the walking rule.
struct GridWorld {
  const TileGrid& g;
  bool Walkable(Cell c) const { return g.Walkable(c); }
  bool CanStep(Cell from, int dc, int dr) const { return maprules::CanStep(g, from, dc, dr); }
  bool Clear(Point from, Point to, Point* blocked) const {
    return SightLine(g, from, to, TILE_TRANSPARENT, blocked);
  }
  bool Sees(size_t, const Pose& pose, Point p) const {
    if (pose.facing < 0)
      return SightLine(g, pose.eye, p, TILE_TRANSPARENT) && Distance8(pose.eye, p) <= kSightRange;
    return CreatureSees(g, pose.eye, pose.facing, p);
  }
};

}  // namespace maprules
