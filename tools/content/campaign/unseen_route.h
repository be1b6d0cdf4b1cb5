// What the enemies of a mission watch from their posts and along their patrols, the shortest walking route
// from the player start to the mission's goal that none of them can see, and how a careful player deals
// with the enemies in the way (the fight plan, which gives the mission its difficulty). The campaign
// report uses it to show that the missions make the player deal with guards and patrols, and that the
// campaign rises a little at a time; the content check runs the same search and plan with the game's own
// sight test and walking rule.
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
#include <tuple>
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
  // False for the boss with the knife: it cannot hit the agent from where it stands.
  bool shoots = true;
  // False for a boss without a hostage: the noise of a fight only turns its head, it does not come.
  bool comes = true;
  // A boss that holds a hostage: it shoots the hostage at the first alarm it hears.
  bool holdsHostage = false;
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

// Per tile, which of its sample points enemy `x` sees from some pose (bit i for TileSample(c, i)), and
// when it roams, from every tile of its roam looking all round. Only walkable tiles are looked at (the
// others stay 0), and with `lookAt` only those that it marks.
template <class World>
std::vector<uint8_t> WatchOf(const World& w, int width, int height, const Watcher& x, size_t enemy,
                             const std::vector<uint8_t>* lookAt = nullptr) {
  std::vector<uint8_t> seen(size_t(width) * size_t(height), 0);
  auto look = [&](const Pose& pose) {
    int c0 = std::max(0, int((pose.eye.x - kSightRange) / kTileSize) - 1);
    int c1 = std::min(width - 1, int((pose.eye.x + kSightRange) / kTileSize) + 1);
    int r0 = std::max(0, int((pose.eye.y - kSightRange) / kTileSize) - 1);
    int r1 = std::min(height - 1, int((pose.eye.y + kSightRange) / kTileSize) + 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const size_t i = size_t(r) * size_t(width) + size_t(c);
        uint8_t& s = seen[i];
        if (s == kAllSamplesSeen || (lookAt && !(*lookAt)[i]) || !w.Walkable({c, r})) continue;
        for (int k = 0; k < kTileSamples; ++k)
          if (!(s & (1u << k)) && w.Sees(enemy, pose, TileSample({c, r}, k))) s = uint8_t(s | (1u << k));
      }
  };
  for (const Pose& p : x.poses) look(p);
  if (x.roams)
    for (Cell c : WalkableFrom(w, width, height, x.roamFrom)) look({CellCentre(c), -1.0});
  return seen;
}

// Per tile, which of its sample points an enemy sees from some pose (bit i for TileSample(c, i)); only
// the enemies for which `which(watcher)` holds look (and only those that count). A tile that earlier
// enemies see whole is not looked at again.
template <class World, class Which>
std::vector<uint8_t> SeenSamples(const World& w, int width, int height, const std::vector<Watcher>& enemies,
                                 Which which) {
  std::vector<uint8_t> seen(size_t(width) * size_t(height), 0), open(seen.size(), 1);
  for (size_t e = 0; e < enemies.size(); ++e) {
    if (!enemies[e].counts || !which(enemies[e])) continue;
    std::vector<uint8_t> one = WatchOf(w, width, height, enemies[e], e, &open);
    for (size_t i = 0; i < seen.size(); ++i) {
      seen[i] = uint8_t(seen[i] | one[i]);
      open[i] = seen[i] != kAllSamplesSeen;
    }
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
  // The guards and bosses that count (indices into MissionLayout::enemies) and what each one watches;
  // the stages of the goal (GoalStages). The fight plan builds on them.
  std::vector<size_t> guards;
  std::vector<std::vector<uint8_t>> watchOfGuard;
  std::vector<std::vector<uint8_t>> stages;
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

// What the guards whose bit is set in `left` watch together (bit k: r.guards[k]).
inline std::vector<uint8_t> WatchOfGuards(const UnseenRouteResult& r, size_t cells, uint32_t left) {
  std::vector<uint8_t> seen(cells, 0);
  for (size_t k = 0; k < r.guards.size() && k < 32; ++k)
    if (left & (1u << k))
      for (size_t i = 0; i < cells; ++i) seen[i] = uint8_t(seen[i] | r.watchOfGuard[k][i]);
  return seen;
}

// Walkable tiles that `seen` does not mark as watched whole and that no enemy holds: every standing enemy
// but the guards dealt with (those whose bit is clear in `left`) stays on its post.
template <class World>
std::vector<uint8_t> FreeTiles(const World& w, const MissionLayout& m, const UnseenRouteResult& r,
                               const std::vector<uint8_t>& seen, uint32_t left) {
  const size_t cells = size_t(m.width) * size_t(m.height);
  std::vector<uint8_t> free(cells, 0);
  for (int row = 0; row < m.height; ++row)
    for (int col = 0; col < m.width; ++col) {
      size_t i = size_t(row) * size_t(m.width) + size_t(col);
      free[i] = w.Walkable({col, row}) && seen[i] != kAllSamplesSeen;
    }
  for (size_t e = 0; e < m.enemies.size(); ++e) {
    const Watcher& x = m.enemies[e];
    auto k = std::find(r.guards.begin(), r.guards.end(), e);
    bool gone =
        k != r.guards.end() && size_t(k - r.guards.begin()) < 32 && !(left & (1u << (k - r.guards.begin())));
    if (x.Stands() && !gone && x.post.col >= 0 && x.post.col < m.width && x.post.row >= 0 &&
        x.post.row < m.height)
      free[size_t(x.post.row) * size_t(m.width) + size_t(x.post.col)] = 0;
  }
  return free;
}

template <class World>
UnseenRouteResult FindUnseenRoute(const World& w, const MissionLayout& m) {
  UnseenRouteResult r;
  const size_t cells = size_t(m.width) * size_t(m.height);
  // Each guard's watch on its own, so that the search can leave out the ones the player deals with.
  for (size_t e = 0; e < m.enemies.size(); ++e) {
    if (!m.enemies[e].Stands() || !m.enemies[e].counts) continue;
    r.guards.push_back(e);
    r.watchOfGuard.push_back(WatchOf(w, m.width, m.height, m.enemies[e], e));
  }
  const size_t guards = r.guards.size();
  const uint32_t allGuards = guards >= 32 ? ~0u : (1u << guards) - 1;  // bit k: r.guards[k]
  r.seenByPosts = WatchOfGuards(r, cells, allGuards);
  r.seen = SeenSamples(w, m.width, m.height, m.enemies, [](const Watcher& e) { return !e.Stands(); });
  for (size_t i = 0; i < cells; ++i) r.seen[i] = uint8_t(r.seen[i] | r.seenByPosts[i]);
  r.stages = GoalStages(w, m);
  const std::vector<std::vector<uint8_t>>& stages = r.stages;
  r.hasGoalPlace = !stages.empty();
  if (!r.hasGoalPlace) return r;
  r.goal = stages.back();
  r.route = ShortestRoute(w, m.width, m.height, m.start, FreeTiles(w, m, r, r.seen, allGuards), stages);
  r.routePastPosts =
      ShortestRoute(w, m.width, m.height, m.start, FreeTiles(w, m, r, r.seenByPosts, allGuards), stages);
  // The fewest guards to deal with: the smallest group whose removal opens a route past the others.
  r.guardsToDealWith = 0;
  const bool tryGroups = guards <= 16;
  for (int n = 1;
       tryGroups && !r.routePastPosts && r.guardsToDealWith == 0 && n <= int(guards) && n <= kMostGuardsTried;
       ++n) {
    bool found = false;
    for (uint32_t gone = 1; gone <= allGuards && !found; ++gone) {
      if (std::popcount(gone) != n) continue;
      uint32_t left = allGuards & ~gone;
      found = ShortestRoute(w, m.width, m.height, m.start,
                            FreeTiles(w, m, r, WatchOfGuards(r, cells, left), left), stages)
                  .has_value();
    }
    if (found) r.guardsToDealWith = n;
  }
  if (!r.routePastPosts && r.guardsToDealWith == 0) r.guardsToDealWith = -1;
  return r;
}

// Tiles from `start` that a walk over `free` tiles reaches (1), the start included when it is free.
template <class World>
std::vector<uint8_t> ReachOver(const World& w, int width, int height, Cell start,
                               const std::vector<uint8_t>& free) {
  std::vector<uint8_t> reach(free.size(), 0);
  auto index = [&](Cell c) { return size_t(c.row) * size_t(width) + size_t(c.col); };
  if (start.col < 0 || start.row < 0 || start.col >= width || start.row >= height || !free[index(start)])
    return reach;
  std::vector<Cell> open{start};
  reach[index(start)] = 1;
  while (!open.empty()) {
    Cell c = open.back();
    open.pop_back();
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        Cell n{c.col + dc, c.row + dr};
        if ((dc == 0 && dr == 0) || n.col < 0 || n.row < 0 || n.col >= width || n.row >= height) continue;
        if (reach[index(n)] || !free[index(n)] || !w.CanStep(c, dc, dr)) continue;
        reach[index(n)] = 1;
        open.push_back(n);
      }
  }
  return reach;
}

// Up to this far every pistol bullet hits a creature that stands still: the pistol strays up to 2 degrees,
// which at 240 pixels is 8.4 pixels to the side, still inside the 17 x 17 square that a bullet hits.
constexpr double kSureShot = 240.0;

// The walkable tiles from which the player shoots at a creature that stands at `eye` with every bullet:
// within kSureShot and with a clear line of fire.
template <class World>
std::vector<uint8_t> ShootingPlaces(const World& w, int width, int height, Point eye) {
  std::vector<uint8_t> out(size_t(width) * size_t(height), 0);
  const int c0 = std::max(0, int((eye.x - kSureShot) / kTileSize) - 1);
  const int c1 = std::min(width - 1, int((eye.x + kSureShot) / kTileSize) + 1);
  const int r0 = std::max(0, int((eye.y - kSureShot) / kTileSize) - 1);
  const int r1 = std::min(height - 1, int((eye.y + kSureShot) / kTileSize) + 1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      Point p = CellCentre({c, r});
      if (w.Walkable({c, r}) && std::hypot(p.x - eye.x, p.y - eye.y) <= kSureShot && w.Clear(p, eye, nullptr))
        out[size_t(r) * size_t(width) + size_t(c)] = 1;
    }
  return out;
}

// How a careful player gets through a mission: the enemies it deals with on the way to the goal, in the
// order it takes them, and how. An enemy is taken by surprise when the player can reach a sure-shot place
// that it does not see at all, over tiles that none of the guards still at their posts watches (patrols
// are let by). Otherwise it is an open fight: the enemy sees the player coming and shoots back, and the
// noise of the fight brings every other enemy still about within kFightHeard. Every guard dealt with
// widens the unwatched ground for the next. The plan is the cheapest order of guards that opens the goal
// (the fewest points, see below), or for eliminate_all every enemy: there the patrols come first, each
// taken by surprise when it has walked past, and then the guards.
struct FightPlan {
  bool found = false;     // false when no order opens the goal (or there are too many guards to try)
  int fights = 0;         // enemies dealt with: guards and bosses in the way and the target, or every enemy
  int openFights = 0;     // of them, armed ones that see every sure-shot place when their turn comes
  int joiners = 0;        // enemies that the noise of the open fights brings, added up over the fights
  int hostageBosses = 0;  // of the surprises, bosses that hold a hostage
  std::vector<size_t> order;   // the enemies dealt with (indices into MissionLayout::enemies) in turn
  std::vector<uint8_t> open;   // per entry of `order`: 1 for an open fight
  std::optional<Route> route;  // the way to the goal once they are gone (none for eliminate_all)
  int patrolsInTheWay = 0;     // patrols that watch a tile of that way: the player has to time them
  int others = 0;              // enemies neither dealt with nor in the way
  // The share of the tiles of the shortest walk to the goal, without regard to anyone's watch, that an
  // enemy watches from its post or its patrol; none for eliminate_all.
  std::optional<double> watchedShare;
  int difficulty = 0;  // the points, below
};

// The points of a plan: 1 for each enemy taken by surprise, but 5 for a boss that holds a hostage (it has
// to be reached unheard, and one alarm or loud shot near it, or one miss, and the hostage is dead: the
// mission is lost), 3 for each open fight and 1 more for each enemy that the fight brings, 1 for each
// patrol in the way, and 1 for every two other enemies on the map (a slip meets them).
constexpr int kSurprisePoints = 1;
constexpr int kHostageBossPoints = 5;
constexpr int kOpenFightPoints = 3;
constexpr int kJoinerPoints = 1;
constexpr int kPatrolInTheWayPoints = 1;
constexpr int kOthersPerPoint = 2;

// The noise of a fight carries this far: the unsilenced pistol is heard 400 pixels away, the machine gun
// 500. An enemy that hears it and cannot see where it comes from walks there to look.
constexpr double kFightHeard = 400.0;
// The most guards the plan tries every order of; a mission with more has no plan.
constexpr size_t kMostGuardsPlanned = 16;

template <class World>
FightPlan PlanFights(const World& w, const MissionLayout& m, const UnseenRouteResult& r) {
  FightPlan plan;
  const size_t cells = size_t(m.width) * size_t(m.height);
  const size_t n = r.guards.size();
  if (n > kMostGuardsPlanned) return plan;
  const uint32_t all = (1u << n) - 1;  // bit k: r.guards[k]
  const bool patrolsFirst = !r.hasGoalPlace;
  auto index = [&](Cell c) { return size_t(c.row) * size_t(m.width) + size_t(c.col); };
  auto any = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < cells; ++i)
      if (a[i] && b[i]) return true;
    return false;
  };
  // Where each guard is shot from, and of that where it sees nothing of the agent.
  std::vector<std::vector<uint8_t>> places, hidden;
  for (size_t k = 0; k < n; ++k) {
    places.push_back(ShootingPlaces(w, m.width, m.height, m.enemies[r.guards[k]].poses.front().eye));
    hidden.push_back(places.back());
    for (size_t i = 0; i < cells; ++i)
      if (r.watchOfGuard[k][i]) hidden.back()[i] = 0;
  }
  // The enemies still about that hear a fight with enemy `e`: the guards left, the target and, unless
  // they were taken first, the patrols (from anywhere on their walk).
  auto heardBy = [&](size_t e, uint32_t left) {
    int count = 0;
    const Point at = m.enemies[e].poses.front().eye;
    for (size_t o = 0; o < m.enemies.size(); ++o) {
      const Watcher& x = m.enemies[o];
      auto k = std::find(r.guards.begin(), r.guards.end(), o);
      const bool gone = k != r.guards.end() && !(left & (1u << (k - r.guards.begin())));
      if (o == e || !x.comes || gone || (!x.Stands() && patrolsFirst)) continue;
      bool near = false;
      for (const Pose& p : x.poses) near = near || Distance8(at, p.eye) <= kFightHeard;
      count += near ? 1 : 0;
    }
    return count;
  };
  const std::vector<uint8_t> unwatched(cells, 0);
  // A search over the sets of guards dealt with, cheapest first; among equals the one with fewer fights
  // and then the lower set, so that the plan is the same every time.
  struct Node {
    int cost;
    int count;
    uint32_t gone;  // bit k: r.guards[k] dealt with
    bool operator>(const Node& o) const {
      return std::tie(cost, count, gone) > std::tie(o.cost, o.count, o.gone);
    }
  };
  struct Step {
    int cost = -1;
    uint32_t from = 0;
    int guard = -1;
    bool open = false;
    int joiners = 0;
    bool settled = false;
  };
  std::vector<Step> steps(size_t(all) + 1);
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> queue;
  steps[0].cost = 0;
  queue.push({0, 0, 0});
  std::optional<uint32_t> done;
  std::vector<uint8_t> free;
  while (!queue.empty() && !done) {
    const Node node = queue.top();
    queue.pop();
    if (steps[node.gone].settled) continue;
    steps[node.gone].settled = true;
    const uint32_t left = all & ~node.gone;
    free = FreeTiles(w, m, r, WatchOfGuards(r, cells, left), left);
    if (r.hasGoalPlace) plan.route = ShortestRoute(w, m.width, m.height, m.start, free, r.stages);
    if (r.hasGoalPlace ? plan.route.has_value() : left == 0) {
      done = node.gone;
      break;
    }
    const std::vector<uint8_t> unseen = ReachOver(w, m.width, m.height, m.start, free);
    const std::vector<uint8_t> walk =
        ReachOver(w, m.width, m.height, m.start, FreeTiles(w, m, r, unwatched, left));
    for (size_t k = 0; k < n; ++k) {
      const Watcher& g = m.enemies[r.guards[k]];
      const uint32_t bit = 1u << k;
      if (!(left & bit) || !any(walk, places[k])) continue;
      const bool open = g.shoots && !any(unseen, hidden[k]);
      if (open && g.holdsHostage) continue;  // the hostage would not live through it
      const int joiners = open ? heardBy(r.guards[k], left) : 0;
      const int cost = node.cost + (open ? kOpenFightPoints + joiners * kJoinerPoints
                                         : (g.holdsHostage ? kHostageBossPoints : kSurprisePoints));
      Step& next = steps[node.gone | bit];
      if (next.settled || (next.cost >= 0 && next.cost <= cost)) continue;
      next = {cost, node.gone, int(k), open, joiners, false};
      queue.push({cost, node.count + 1, node.gone | bit});
    }
  }
  if (!done) return plan;
  plan.found = true;
  auto take = [&](size_t e, bool open, int joiners) {
    plan.order.push_back(e);
    plan.open.push_back(open ? 1 : 0);
    plan.fights += 1;
    plan.openFights += open ? 1 : 0;
    plan.joiners += joiners;
    plan.hostageBosses += !open && m.enemies[e].holdsHostage ? 1 : 0;
  };
  for (size_t e = 0; patrolsFirst && e < m.enemies.size(); ++e)
    if (!m.enemies[e].Stands() && m.enemies[e].counts) take(e, false, 0);
  std::vector<uint32_t> taken;  // the sets of guards dealt with, from the last back to the first
  for (uint32_t at = *done; at != 0; at = steps[at].from) taken.push_back(at);
  for (auto at = taken.rbegin(); at != taken.rend(); ++at)
    take(r.guards[size_t(steps[*at].guard)], steps[*at].open, steps[*at].joiners);
  // The target comes last: by surprise when the way can end on a sure-shot place that it does not see.
  for (size_t e = 0; e < m.enemies.size(); ++e) {
    const Watcher& x = m.enemies[e];
    if (x.counts || !x.Stands()) continue;
    const std::vector<uint8_t> watch = WatchOf(w, m.width, m.height, x, e);
    std::vector<uint8_t> place = ShootingPlaces(w, m.width, m.height, x.poses.front().eye);
    for (size_t i = 0; i < cells; ++i)
      if (watch[i]) place[i] = 0;
    const bool open = x.shoots && !any(ReachOver(w, m.width, m.height, m.start, free), place);
    take(e, open, open ? heardBy(e, all & ~*done) : 0);
  }
  if (r.hasGoalPlace) {
    // The patrols that watch a tile of the way.
    std::vector<uint8_t> onRoute(cells, 0);
    for (Cell c : plan.route->cells) onRoute[index(c)] = 1;
    for (size_t e = 0; e < m.enemies.size(); ++e) {
      const Watcher& x = m.enemies[e];
      if (x.Stands() || !x.counts) continue;
      const std::vector<uint8_t> watch = WatchOf(w, m.width, m.height, x, e, &onRoute);
      bool sees = false;
      for (Cell c : plan.route->cells) sees = sees || watch[index(c)] == kAllSamplesSeen;
      plan.patrolsInTheWay += sees ? 1 : 0;
    }
    // How much of the plain shortest walk, through everyone, the enemies watch.
    std::optional<Route> plain =
        ShortestRoute(w, m.width, m.height, m.start, FreeTiles(w, m, r, unwatched, 0), r.stages);
    if (plain && !plain->cells.empty()) {
      int watched = 0;
      for (Cell c : plain->cells) watched += r.seen[index(c)] == kAllSamplesSeen ? 1 : 0;
      plan.watchedShare = double(watched) / double(plain->cells.size());
    }
  }
  plan.others = int(m.enemies.size()) - plan.fights - plan.patrolsInTheWay;
  const int surprises = plan.fights - plan.openFights - plan.hostageBosses;
  plan.difficulty = surprises * kSurprisePoints + plan.hostageBosses * kHostageBossPoints +
                    plan.openFights * kOpenFightPoints + plan.joiners * kJoinerPoints +
                    plan.patrolsInTheWay * kPatrolInTheWayPoints + plan.others / kOthersPerPoint;
  return plan;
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
