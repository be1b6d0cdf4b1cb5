/*
 * A bot plays the agent: each Decide() call reads the level and returns one frame of Controls
 * (pointer in screen pixels, movement flags, key presses, fire). It first records how far each
 * creature moved since the last call, for leading shots, and every 15 frames rebuilds a tile grid
 * of walkable tiles plus penalties for tiles that enemies watch. Actions are tried in a fixed
 * priority: switching weapon, reloading, a knife stab, a shot, the air-strike designation,
 * holding, retreating along the recorded trail, and finally walking to the mission's goal. Paths
 * come from Dijkstra over that grid, and the cached path, firing spot, strike phase and trail
 * carry over from frame to frame through frame_.
 */
#include "bot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <queue>

#include "app/game_globals.h"
#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "gfx/colour.h"
#include "level/level.h"
#include "platform/virtual_keys.h"
#include "weapons/firearms.h"
#include "weapons/weapon.h"

namespace demomaker {
namespace {

constexpr float kPi = 3.14159265358979f;
// The bombs of the air strike fall along the zone's middle; their blasts reach about this far.
constexpr float kBombClearance = 160.0f;

bool IsHostage(const Creature& c) {
  return (c.flags & HOSTAGE_FLAG) != 0;
}

bool IsBoss(const AiCreature& c) {
  const int32_t k = c.KindTag();
  return k == KIND_BOSS_MG || k == KIND_BOSS_PISTOL || k == KIND_BOSS_KNIFE;
}

// Returns the key character for the slot's index, for example '3' when kSlotOfWeaponKey[2] is the
// slot. It returns 0 when no key selects that slot.
int WeaponKey(int slot) {
  for (int i = 0; i < kWeaponSlots; ++i)
    if (kSlotOfWeaponKey[i] == slot) return '1' + i;
  return 0;
}

float Degrees(const Vec2& from, const Vec2& to) {
  return float(AngleTo(from, to));
}

// Distance from p to the segment a-b.
float SegmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
  // The projection parameter is clamped to the segment. A zero-length segment gives the distance
  // to a.
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = dx * dx + dy * dy;
  float t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return Distance(p, Vec2(a.x + t * dx, a.y + t * dy));
}

// Where the camera will stand when the next frame steers the agent: the game's own follow rule.
TilePos NextCamera(const Level& l) {
  // With the free camera on, no agent is passed, so StepCamera does not follow the player.
  const Vec2* agent = l.freeCamera ? nullptr : &l.player->position;
  // The pointer is screen-relative. Computing it against the camera the game is about to use keeps
  // it on the intended world point.
  return CameraPixel(StepCamera(l.camera, agent, l.pixelWidth, l.pixelHeight));
}

}  // namespace

// mode indexes kModes directly, so it must lie in 0..3.
std::string Bot::Describe() const {
  static const char* const kModes[] = {"advance", "hold", "sneak", "retreat"};
  char line[128];
  std::snprintf(line, sizeof line, "%s strike %d, goal tile %d,%d, path %zu", kModes[mode], int(strikePhase_),
                pathGoal_.x, pathGoal_.y, path_.size());
  return line;
}

// Velocity is the change in position since the last call, one call per Decide, so it is per frame.
// A creature seen for the first time gets zero.
void Bot::Watch(Level& level) {
  for (auto& c : level.creatures) {
    auto it = lastSeen_.find(c->id);
    velocity_[c->id] = it == lastSeen_.end() ? Vec2() : c->position - it->second;
    lastSeen_[c->id] = c->position;
  }
}

// Tiles a guard or boss sees now cost more to walk through, and so do those a patrol sees.
void Bot::BuildPenalty(Level& level) {
  // The grid is rebuilt from scratch, so tiles whose walkability changed are picked up.
  grid_.columns = level.columns;
  grid_.rows = level.rows;
  const size_t n = size_t(level.columns) * level.rows;
  grid_.walk.assign(n, 0);
  grid_.penalty.assign(n, 0.0f);
  for (int r = 0; r < level.rows; ++r)
    for (int c = 0; c < level.columns; ++c)
      grid_.walk[size_t(r) * level.columns + c] = (level.TileFlagsAt(TilePos(c, r)) & TILE_WALKABLE) ? 1 : 0;
  std::vector<uint8_t> guarded(n, 0);
  for (auto& e : level.creatures) {
    // Dead, hostage and stunned creatures add no penalty.
    if (!e->Alive() || IsHostage(*e) || e->stunTicks > 0) continue;
    // Posted guards and bosses do not move, so their view costs 400 a tile against 8 for others.
    // Paths go around it whenever any other way exists.
    const bool post = e->state == STATE_GUARD_POST || IsBoss(*e);
    const float cost = post ? 400.0f : 8.0f;
    const TilePos t = e->Tile();
    // Tiles are 32 pixels, so a sightRange of 200 gives reach 7: a 15 by 15 block around the
    // creature, of which only the tiles it can see are charged.
    const int reach = int(e->sightRange / 32) + 1;
    for (int r = std::max(0, t.y - reach); r <= std::min(level.rows - 1, t.y + reach); ++r)
      for (int c = std::max(0, t.x - reach); c <= std::min(level.columns - 1, t.x + reach); ++c) {
        const size_t i = size_t(r) * level.columns + c;
        if (!grid_.walk[i]) continue;
        const Vec2 p = TileCentre(c, r);
        if (e->CanSee(p)) {
          // Penalties add up, so a tile seen by two patrols costs 16.
          grid_.penalty[i] += cost;
          if (post) guarded[i] = 1;
        }
      }
  }
  // The agent's body reaches into the tiles beside its way: keep a tile off what a guard watches.
  for (int r = 0; r < level.rows; ++r)
    for (int c = 0; c < level.columns; ++c) {
      const size_t i = size_t(r) * level.columns + c;
      // Watched tiles themselves and walls are skipped. The 150 goes only onto free tiles
      // bordering a post's view.
      if (guarded[i] || !grid_.walk[i]) continue;
      bool near = false;
      for (int dr = -1; dr <= 1 && !near; ++dr)
        for (int dc = -1; dc <= 1 && !near; ++dc) {
          const int rr = r + dr, cc = c + dc;
          near = rr >= 0 && cc >= 0 && rr < level.rows && cc < level.columns &&
                 guarded[size_t(rr) * level.columns + cc];
        }
      if (near) grid_.penalty[i] += 150.0f;
    }
}

namespace {

// Dijkstra over the walkable tiles from `from`, stopping at `goal` (or never, with SIZE_MAX); a step costs
// its length times one plus the penalty of the tile it enters.
void Spread(const std::vector<uint8_t>& walkable, const std::vector<float>& penalty, int w, int h,
            size_t from, size_t goal, std::vector<float>& dist, std::vector<int32_t>& prev) {
  auto walk = [&](int c, int r) { return c >= 0 && r >= 0 && c < w && r < h && walkable[size_t(r) * w + c]; };
  // 1e30 marks unreached tiles. Callers test against 1e29 to allow for float rounding.
  dist.assign(size_t(w) * h, 1e30f);
  prev.assign(size_t(w) * h, -1);
  using Entry = std::pair<float, int32_t>;
  // A min-heap on distance. Improved tiles are pushed again instead of updated in place.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  dist[from] = 0;
  open.push({0.0f, int32_t(from)});
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    // A stale entry left behind by a later improvement is skipped.
    if (d > dist[size_t(i)]) continue;
    // Once the goal is popped its distance is final. SIZE_MAX never matches, so the whole
    // reachable map is filled.
    if (size_t(i) == goal) break;
    const int c = i % w, r = i / w;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        if (!dc && !dr) continue;
        if (!walk(c + dc, r + dr)) continue;
        // Diagonals only where both sides are open: the agent's body does not fit past a corner.
        if (dc && dr && (!walk(c + dc, r) || !walk(c, r + dr))) continue;
        const size_t j = size_t(r + dr) * w + (c + dc);
        // A diagonal into a tile with penalty 8 costs 1.414 × 9 ≈ 12.7; a straight step onto a
        // free tile costs 1.
        const float step = (dc && dr) ? 1.414f : 1.0f;
        const float nd = d + step * (1.0f + penalty[j]);
        if (nd < dist[j]) {
          dist[j] = nd;
          prev[j] = i;
          open.push({nd, int32_t(j)});
        }
      }
  }
}

}  // namespace

// Gives the cost from the agent's tile to every tile. If the agent stands outside the grid, every
// tile is unreachable.
void Bot::Costs(Level& level, std::vector<float>& out) {
  std::vector<int32_t> prev;
  const TilePos from = level.player->Tile();
  const int w = grid_.columns, h = grid_.rows;
  if (from.x < 0 || from.y < 0 || from.x >= w || from.y >= h) {
    out.assign(size_t(w) * h, 1e30f);
    return;
  }
  Spread(grid_.walk, grid_.penalty, w, h, size_t(from.y) * w + from.x, SIZE_MAX, out, prev);
}

// A spot is reused while the target stays on the same tile and was searched for less than 150
// frames ago.
bool Bot::FiringSpot(Level& level, const Creature& target, Vec2& at) {
  const TilePos tt = target.Tile();
  if (haveFiringSpot_ && tt == firingTargetTile_ && frame_ - firingFrame_ < 150) {
    at = TileCentre(firingSpot_);
    return true;
  }
  firingTargetTile_ = tt;
  firingFrame_ = frame_;
  haveFiringSpot_ = false;
  std::vector<float> cost;
  Costs(level, cost);
  float best = 1e30f;
  // On screen with the target (320 pixels across, 240 up or down), a little inside that.
  for (int r = std::max(0, tt.y - 6); r <= std::min(level.rows - 1, tt.y + 6); ++r)
    for (int c = std::max(0, tt.x - 9); c <= std::min(level.columns - 1, tt.x + 9); ++c) {
      const size_t i = size_t(r) * level.columns + c;
      if (!grid_.walk[i] || cost[i] >= 1e29f) continue;
      const Vec2 p = TileCentre(c, r);
      // The spot must be within fightRange less 30 pixels of the target.
      if (Distance(p, target.position) > config_.fightRange - 30.0f) continue;
      // Checking a point against itself tests only that the body fits around it.
      if (!ClearWalk(level, p, p)) continue;
      if (!level.LineOfSight(p, target.position, TILE_TRANSPARENT)) continue;
      // Where the guards look costs most; standing there long costs more still.
      const float score = cost[i] + grid_.penalty[i] * 20.0f;
      if (score < best) {
        best = score;
        firingSpot_ = TilePos(c, r);
        haveFiringSpot_ = true;
      }
    }
  if (haveFiringSpot_) at = TileCentre(firingSpot_);
  return haveFiringSpot_;
}

// Uses the grid of the last BuildPenalty. The path leaves out the start tile and ends on the goal,
// so from == to gives an empty path and true.
bool Bot::FindPath(Level& level, TilePos from, TilePos to, std::vector<TilePos>& out) {
  (void)level;
  const int w = grid_.columns, h = grid_.rows;
  auto inside = [&](TilePos t) { return t.x >= 0 && t.y >= 0 && t.x < w && t.y < h; };
  if (!inside(from) || !inside(to)) return false;
  auto index = [&](TilePos t) { return size_t(t.y) * w + t.x; };
  std::vector<float> dist;
  std::vector<int32_t> prev;
  const size_t goal = index(to);
  Spread(grid_.walk, grid_.penalty, w, h, index(from), goal, dist, prev);
  if (dist[goal] >= 1e29f) return false;
  out.clear();
  // Walks the prev links back from the goal, which yields the tiles in reverse order.
  for (int32_t i = int32_t(goal); i != int32_t(index(from)); i = prev[size_t(i)])
    out.push_back(TilePos(i % w, i / w));
  std::reverse(out.begin(), out.end());
  return true;
}

// Leads by the frames a 10-pixel-a-step shot needs. At 200 pixels with the creature moving (2,0) a
// frame, that is 20 frames, so 40 pixels ahead.
Vec2 Bot::Predict(const Creature& c, const Vec2& from) const {
  auto it = velocity_.find(c.id);
  const Vec2 v = it == velocity_.end() ? Vec2() : it->second;
  const float frames = Distance(from, c.position) / 10.0f;
  return c.position + v * frames;
}

// A creature threatens when it is in line of sight within sightRange + 40 and is either attacking
// or seeing the agent. An alerted creature that is not a boss also threatens within 260 pixels.
bool Bot::Threatens(Level& level, AiCreature& c) {
  if (!c.Alive() || IsHostage(c) || c.stunTicks > 0) return false;
  const Player& p = *level.player;
  const float d = Distance(c.position, p.position);
  if (d > c.sightRange + 40 || !level.LineOfSight(c.position, p.position, TILE_TRANSPARENT)) return false;
  if (c.state == STATE_ATTACK || c.CanSee(p.position)) return true;
  if (IsBoss(c)) return false;  // a boss stands where it stands
  const bool awake = c.state == STATE_SEARCH || c.state == STATE_FACE_NOISE || c.state == STATE_LOOK_AROUND ||
                     c.state == STATE_SEARCH_DONE || c.state == STATE_GUARD_RETURN;
  return awake && d < 260;
}

// Follows a shot from the agent along `degrees` as the game moves it, 10 pixels a step: whether it reaches
// the box of `target` standing at `aim` before a tile stops it or it strikes anyone else.
bool Bot::ShotReaches(Level& level, Creature& target, const Vec2& aim, float degrees) {
  Player& p = *level.player;
  // Negative angles are brought into range before WholeDegree.
  float a = degrees;
  while (a < 0.0f) a += 360.0f;
  const Vec2 v = Direction(WholeDegree(a)) * 10.0f;
  Vec2 at = p.position;
  // The trace runs 20 pixels past the aim, so a target slightly beyond still counts.
  const float reach = Distance(p.position, aim) + 20.0f;
  for (int step = 1; step * 10.0f <= reach; ++step) {
    at += v;
    if (!(level.TileFlagsAt(TileOf(at)) & TILE_TRANSPARENT)) return false;
    // Reaching within 8 pixels of the aim on both axes counts as a hit.
    if (std::fabs(at.x - aim.x) <= 8.0f && std::fabs(at.y - aim.y) <= 8.0f) return true;
    Creature* c = level.CreatureAt(at);
    if (c && c != &p && c != &target) return false;
  }
  return false;
}

bool Bot::ClearShot(Level& level, Creature& target, const Vec2& aim) {
  Player& p = *level.player;
  const float a = Degrees(p.position, aim);
  // The machine gun is given the wider spread.
  const float spread = p.weaponSlot == SLOT_MACHINE_GUN ? 5.0f : 2.0f;
  if (!ShotReaches(level, target, aim, a)) return false;
  // A shot thrown off by the spread must not strike the hostage.
  for (float s : {-spread, spread}) {
    // Each edge of the spread is traced separately. A negative angle wraps to 360.
    const Vec2 v = Direction(WholeDegree(a + s < 0 ? a + s + 360.0f : a + s)) * 10.0f;
    Vec2 at = p.position;
    for (int step = 1; step * 10.0f <= Distance(p.position, aim) + 20.0f; ++step) {
      at += v;
      if (!(level.TileFlagsAt(TileOf(at)) & TILE_TRANSPARENT)) break;
      Creature* c = level.CreatureAt(at);
      // The first creature on the ray ends it. Only a hostage rules the shot out.
      if (c && c != &p) {
        if (IsHostage(*c)) return false;
        break;
      }
    }
  }
  return true;
}

// Picks the best creature that has a clear shot, or null when none has one.
Creature* Bot::ChooseShot(Level& level, bool threatsOnly) {
  Player& p = *level.player;
  Creature* best = nullptr;
  float bestScore = 1e30f;
  for (auto& e : level.creatures) {
    AiCreature& c = *e;
    if (!c.Alive() || IsHostage(c)) continue;
    const float d = Distance(c.position, p.position);
    const bool threat = Threatens(level, c);
    bool goal = std::find(config_.firstTargets.begin(), config_.firstTargets.end(), c.id) !=
                config_.firstTargets.end();
    if (level.mission.goal == GOAL_KILL_TARGET && &c == level.target) goal = true;
    if (level.mission.goal == GOAL_RESCUE_HOSTAGE && IsBoss(c)) goal = true;
    if (level.mission.goal == GOAL_ELIMINATE_ALL) goal = true;
    // A creature that is not a threat is skipped when only threats are wanted or it is out of
    // range. The exception is a goal creature in range while the bot is neither holding nor
    // retreating.
    if (!threat && (threatsOnly || d > config_.fightRange)) {
      if (!(goal && d <= config_.fightRange && mode != MODE_HOLD && mode != MODE_RETREAT)) continue;
    }
    // 430 pixels is a hard limit, even for threats.
    if (d > 430) continue;
    const Vec2 aim = Predict(c, p.position);
    if (!ClearShot(level, c, aim)) continue;
    // A threat outranks any non-threat: a threat at 300 scores -9700, while a goal at 50 scores
    // -450.
    const float score = d - (threat ? 10000.0f : 0.0f) - (goal ? 500.0f : 0.0f);
    if (score < bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  return best;
}

bool Bot::AnyThreat(Level& level) {
  for (auto& c : level.creatures)
    if (Threatens(level, *c)) return true;
  return false;
}

// Goals come in order: unreached via points, then the first living configured target, then the
// mission's own goal. who is filled when the goal is a creature.
bool Bot::GoalPoint(Level& level, Vec2& goal, bool& stopNear, Creature** who) {
  stopNear = false;
  Creature* dummy = nullptr;
  if (!who) who = &dummy;
  *who = nullptr;
  Player& p = *level.player;
  // Several via points already within 20 pixels are passed in one call. viaReached_ never goes
  // back.
  while (viaReached_ < config_.via.size() &&
         Distance(p.position, TileCentre(config_.via[viaReached_])) < 20.0f)
    ++viaReached_;
  if (viaReached_ < config_.via.size()) {
    goal = TileCentre(config_.via[viaReached_]);
    return true;
  }
  for (int id : config_.firstTargets)
    if (Creature* c = level.CreatureById(id); c && c->Alive()) {
      goal = c->position;
      *who = c;
      return true;
    }
  switch (level.mission.goal) {
    case GOAL_ELIMINATE_ALL: {
      float best = 1e30f;
      bool any = false;
      for (auto& c : level.creatures) {
        if (!c->Alive() || IsHostage(*c)) continue;
        const float d = Distance(c->position, p.position);
        if (d < best) {
          best = d;
          goal = c->position;
          *who = c.get();
          any = true;
        }
      }
      return any;
    }
    case GOAL_KILL_TARGET: {
      if (!level.target || !level.target->Alive()) return false;
      goal = level.target->position;
      *who = level.target;
      // No walk leads to the target (behind a window): go where it can be shot from.
      const bool known =
          haveFiringSpot_ && level.target->Tile() == firingTargetTile_ && frame_ - firingFrame_ < 150;
      std::vector<TilePos> path;
      // The bot walks to the target itself only when a path exists and no fresh firing spot is
      // cached. Otherwise it uses a firing spot, or keeps the target's position if none is found.
      if (known || !FindPath(level, p.Tile(), level.target->Tile(), path)) {
        Vec2 spot;
        if (FiringSpot(level, *level.target, spot)) goal = spot;
      }
      return true;
    }
    case GOAL_RESCUE_HOSTAGE: {
      AiCreature* hostage = nullptr;
      for (auto& c : level.creatures) {
        if (IsHostage(*c)) hostage = c.get();
        // A living boss comes before the hostage. The hostage is only remembered from the
        // creatures looked at so far.
        if (c->Alive() && IsBoss(*c)) {
          goal = c->position;
          *who = c.get();
          return true;
        }
      }
      if (!hostage || !hostage->Alive()) return false;
      // Until the hostage follows, the bot walks up to it and stops near it.
      if (hostage->state != STATE_FOLLOWING) {
        goal = hostage->position;
        stopNear = true;
        return true;
      }
      if (Distance(hostage->position, p.position) > 60.0f) return false;  // let it catch up
      // The tile of the zone that the fewest eyes watch, the nearest of those.
      const MissionInfo& m = level.mission;
      float best = 1e30f;
      for (int r = m.zoneTop; r <= m.zoneBottom; ++r)
        for (int c = m.zoneLeft; c <= m.zoneRight; ++c) {
          if (c < 0 || r < 0 || c >= grid_.columns || r >= grid_.rows) continue;
          const size_t i = size_t(r) * grid_.columns + c;
          if (!grid_.walk[i]) continue;
          const Vec2 at = TileCentre(c, r);
          if (!ClearWalk(level, at, at)) continue;
          // Inside the edge, so the hostage a step behind stands in the zone too.
          const bool edge = (c == m.zoneLeft || c == m.zoneRight) && m.zoneRight - m.zoneLeft >= 2;
          const bool edgeRow = (r == m.zoneTop || r == m.zoneBottom) && m.zoneBottom - m.zoneTop >= 2;
          // Penalty dominates (×1000), then a 2000 charge for the edge, then distance. An
          // unwatched edge tile still loses to a watched inner one only when the penalty is below
          // 2.
          const float score =
              grid_.penalty[i] * 1000.0f + Distance(at, p.position) + ((edge || edgeRow) ? 2000.0f : 0.0f);
          if (score < best) {
            best = score;
            goal = at;
          }
        }
      // False when no tile of the zone is walkable with room for the body.
      return best < 1e29f;
    }
    default:
      return false;
  }
}

// Samples every 4 pixels or less along a-b and checks eight points about 9 pixels around each
// sample. With a == b only the body's ring at that point is checked.
bool Bot::ClearWalk(Level& level, const Vec2& a, const Vec2& b) const {
  const float d = Distance(a, b);
  const int steps = int(d / 4.0f) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    const Vec2 p(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    for (const Vec2& o : {Vec2(9, 0), Vec2(-9, 0), Vec2(0, 9), Vec2(0, -9), Vec2(7, 7), Vec2(-7, 7),
                          Vec2(7, -7), Vec2(-7, -7)})
      if (!(level.TileFlagsAtPoint(p + o) & TILE_WALKABLE)) return false;
  }
  return true;
}

void Bot::PointAt(Level& level, const Vec2& world, Controls& out) {
  const TilePos cam = NextCamera(level);
  Vec2 target = world;
  // Too near to steer by: point at the agent itself, which turns it nowhere.
  if (Distance(level.player->position, world) < 6.0f) target = level.player->position;
  // World minus camera gives the screen pixel the game reads the pointer at.
  out.pointerX = RoundToInt(target.x) - cam.x;
  out.pointerY = RoundToInt(target.y) - cam.y;
}

void Bot::Steer(Level& level, const Vec2& goal, Controls& out, bool walk) {
  Player& p = *level.player;
  const TilePos goalTile = TileOf(goal);
  // The path is recomputed when the goal tile changes, every 10 frames, or once it has been used
  // up.
  if (!(goalTile == pathGoal_) || frame_ - pathFrame_ >= 10 || path_.empty()) {
    std::vector<TilePos> path;
    // A failed search keeps the previous path.
    if (FindPath(level, p.Tile(), goalTile, path)) path_ = path;
    pathGoal_ = goalTile;
    pathFrame_ = frame_;
  }
  Vec2 to = goal;
  // The bot heads straight to the goal only when the walk is clear and the goal is within 48
  // pixels.
  if (!ClearWalk(level, p.position, goal) || Distance(p.position, goal) > 48.0f) {
    // The farthest of the next few tiles of the path that can be walked to straight.
    while (!path_.empty() && Distance(p.position, TileCentre(path_.front())) < 10.0f)
      path_.erase(path_.begin());
    to = path_.empty() ? goal : TileCentre(path_.front());
    // Looks up to five tiles beyond the first and stops at the first one that cannot be walked to
    // straight.
    for (size_t i = 1; i < path_.size() && i < 6; ++i) {
      if (!ClearWalk(level, p.position, TileCentre(path_[i]))) break;
      to = TileCentre(path_[i]);
    }
  }
  Creature* face = walk ? Watchful(level) : nullptr;
  float err = 0.0f;
  if (face && Distance(p.position, to) > 2.0f) {
    // Walk with the gun on the enemy: forward, back and sideways as the way lies.
    PointAt(level, Predict(*face, p.position), out);
    // rel is the way's angle relative to the facing. 0.38 means more than about 22° toward a side,
    // or within about 68° ahead or behind, so two flags can be set at once for a diagonal.
    const float rel = float(AngleDiff(p.angle, Degrees(p.position, to))) * kPi / 180.0f;
    const float ahead = std::cos(rel), side = std::sin(rel);
    out.up = ahead > 0.38f;
    out.down = ahead < -0.38f;
    out.alt = std::fabs(side) > 0.38f;
    out.right = side > 0.38f;
    out.left = side < -0.38f;
    out.run = false;
    return;
  }
  PointAt(level, to, out);
  err = std::fabs(float(AngleDiff(p.angle, Degrees(p.position, to))));
  // The bot walks only when facing within 50° of the way, so it turns in place first.
  out.up = walk && err < 50.0f && Distance(p.position, to) > 2.0f;
  bool quiet = true;
  for (auto& c : level.creatures)
    if (c->Alive() && !IsHostage(*c) && Distance(c->position, p.position) < 175.0f) quiet = false;
  // Running needs advance mode, nobody alive within 175 pixels, and facing within 20°.
  out.run = out.up && config_.run && quiet && mode == MODE_ADVANCE && err < 20.0f;
}

Creature* Bot::Watchful(Level& level) {
  if (!config_.watch) return nullptr;
  Player& p = *level.player;
  Creature* best = nullptr;
  float bestDistance = config_.watchRange;
  for (auto& c : level.creatures) {
    if (!c->Alive() || IsHostage(*c) || c->stunTicks > 0) continue;
    const float d = Distance(c->position, p.position);
    if (d < bestDistance) {
      bestDistance = d;
      best = c.get();
    }
  }
  return best;
}

bool Bot::StrikeAim(Level& level, const Vec2& at, int degree) {
  // The beam runs 750 pixels, or stops at the first opaque tile. The degree counts only when the
  // beam's end lies in the zone.
  const Vec2 far = at + Direction(degree) * 750.0f;
  Vec2 end = far;
  Vec2 blocked;
  if (!level.LineOfSight(at, far, TILE_TRANSPARENT, &blocked)) end = blocked;
  return level.PointInZone(end) != 0;
}

// A tile to stand on, well away from where the bombs fall, from which the designator's beam ends in the
// zone over a few degrees; the cheapest to reach.
bool Bot::DesignationSpot(Level& level) {
  const MissionInfo& m = level.mission;
  // x is the zone's middle in pixels: columns 10..13 give (10+13+1)×16 = 384, halfway across
  // 320..448. The line runs from the top edge of the zone to its bottom edge.
  const Vec2 lineA(float((m.zoneLeft + m.zoneRight + 1) * 16), float(m.zoneTop * 32));
  const Vec2 lineB(lineA.x, float((m.zoneBottom + 1) * 32));
  Player& p = *level.player;
  float best = 1e30f;
  haveSpot_ = false;
  // The search covers 14 tiles around the zone, and skips spots that failed before.
  for (int r = std::max(0, m.zoneTop - 14); r <= std::min(level.rows - 1, m.zoneBottom + 14); ++r)
    for (int c = std::max(0, m.zoneLeft - 14); c <= std::min(level.columns - 1, m.zoneRight + 14); ++c) {
      const TilePos t(c, r);
      if (!(level.TileFlagsAt(t) & TILE_WALKABLE)) continue;
      if (std::find(failedSpots_.begin(), failedSpots_.end(), t) != failedSpots_.end()) continue;
      const Vec2 at = TileCentre(t);
      if (SegmentDistance(at, lineA, lineB) < kBombClearance) continue;
      if (!ClearWalk(level, at, at)) continue;
      // The middle of the longest run of degrees that end in the zone.
      int bestRun = 0, bestMid = 0, run = 0;
      // Going 30° past 360 lets a run that crosses 0° be counted whole. A run covering 350..369
      // has length 20 at d = 369, giving its middle as (369 − 10) % 360 = 359.
      for (int d = 0; d < 360 + 30; ++d) {
        if (StrikeAim(level, at, d % 360)) {
          ++run;
          if (run > bestRun) {
            bestRun = run;
            bestMid = (d - run / 2) % 360;
          }
        } else {
          run = 0;
        }
      }
      // At least three neighbouring degrees must hit the zone, so the aim can be a little off.
      if (bestRun < 3) continue;
      std::vector<TilePos> path;
      if (!FindPath(level, p.Tile(), t, path)) continue;
      float cost = 0;
      // The cost is the path length plus the penalties along it, and the spot's own penalty counts
      // 20 times.
      for (const TilePos& s : path) cost += 1.0f + grid_.penalty[size_t(s.y) * level.columns + s.x];
      cost += grid_.penalty[size_t(r) * level.columns + c] * 20.0f;
      if (cost < best) {
        best = cost;
        spot_ = t;
        spotDegree_ = bestMid;
        haveSpot_ = true;
      }
    }
  return haveSpot_;
}

void Bot::Designate(Level& level, Player& p, Controls& out) {
  switch (strikePhase_) {
    case STRIKE_PHASE_WALKING:
      WalkToSpot(level, p, out);
      return;
    case STRIKE_PHASE_AIMING:
      AimDesignator(level, p, out);
      return;
    case STRIKE_PHASE_SWITCHED_ON:
    case STRIKE_PHASE_HOLDING:
    case STRIKE_PHASE_AWAY:
      HoldDesignation(level, p, out);
      return;
  }
}

// Within 2.5 pixels of the spot the phase moves to aiming. From 24 pixels the bot steps only on
// even frames to creep onto the spot.
void Bot::WalkToSpot(Level& level, Player& p, Controls& out) {
  const Vec2 at = TileCentre(spot_);
  if (mode == MODE_HOLD) {
    PointAt(level, p.position, out);
  } else if (Distance(p.position, at) < 2.5f) {
    strikePhase_ = STRIKE_PHASE_AIMING;
    phaseFrame_ = frame_;
    PointAt(level, p.position, out);
  } else {
    Steer(level, at, out, true);
    out.run = false;
    if (Distance(p.position, at) < 24.0f) out.up = out.up && frame_ % 2 == 0;  // creep onto the spot
  }
}

void Bot::AimDesignator(Level& level, Player& p, Controls& out) {
  // Fires once the facing is within half a degree and the designator is off and ready. After 120
  // frames without that, the spot is abandoned.
  const float err = float(AngleDiff(p.angle, float(spotDegree_)));
  auto* designator = dynamic_cast<TargetDesignator*>(p.weapon.get());
  PointAt(level, p.position + Direction(spotDegree_) * 200.0f, out);
  if (std::fabs(err) <= 0.5f && designator && !designator->on && designator->nextUseTick <= game->gameTicks) {
    out.fire = true;
    strikePhase_ = STRIKE_PHASE_SWITCHED_ON;
    phaseFrame_ = frame_;
  }
  if (frame_ - phaseFrame_ > 120) GiveUpSpot();  // cannot line up here
}

void Bot::HoldDesignation(Level& level, Player& p, Controls& out) {
  // Switched on: hold still, the pointer on the agent so it does not turn.
  PointAt(level, p.position, out);
  strikePhase_ = STRIKE_PHASE_HOLDING;
  // If level.airStrike.stillFrames is still 0 more than 12 frames after switching on, the spot is
  // abandoned.
  if (frame_ - phaseFrame_ > 12 && level.airStrike.stillFrames == 0) GiveUpSpot();
}

void Bot::GiveUpSpot() {
  // A failed spot is never chosen again. Going back to walking makes the next frame search for
  // another.
  failedSpots_.push_back(spot_);
  haveSpot_ = false;
  strikePhase_ = STRIKE_PHASE_WALKING;
}

void Bot::KeepClearOfBombs(Level& level, Player& p, Controls& out) {
  // The jet is on its way: keep clear of the bombs.
  const MissionInfo& m = level.mission;
  const Vec2 lineA(float((m.zoneLeft + m.zoneRight + 1) * 16), float(m.zoneTop * 32));
  const Vec2 lineB(lineA.x, float((m.zoneBottom + 1) * 32));
  // Near the bomb line, the bot walks back to the oldest trail point. Otherwise it stands still.
  if (SegmentDistance(p.position, lineA, lineB) < kBombClearance + 20 && !trail_.empty())
    Steer(level, trail_.front(), out, true);
  else
    PointAt(level, p.position, out);
}

Controls Bot::Decide() {
  Controls out;
  Level& level = *game->level;
  Player* pp = level.player.get();
  // frame_ advances first, so every cache in this frame compares against the new count.
  ++frame_;
  Watch(level);
  // The pointer starts from the last frame's value, so an unset pointer does not jump.
  out.pointerX = pointerX_;
  out.pointerY = pointerY_;
  if (!pp || !pp->Alive() || level.result != RESULT_RUNNING) return out;
  Player& p = *pp;
  // 0xFFFFFFFF in penaltyFrame_ forces the first build.
  if (frame_ - penaltyFrame_ >= 15 || penaltyFrame_ == 0xFFFFFFFF) {
    BuildPenalty(level);
    penaltyFrame_ = frame_;
  }
  // The trail records a position every 8 frames, but not while retreating along it.
  if (mode != MODE_RETREAT && frame_ % 8 == 0) trail_.push_back(p.position);
  auto finish = [&]() {
    // A pointer still at -1,-1 is aimed at the agent, and the result is kept for the next frame.
    if (out.pointerX == -1 && out.pointerY == -1) PointAt(level, p.position, out);
    pointerX_ = out.pointerX;
    pointerY_ = out.pointerY;
    return out;
  };

  const bool strike = level.mission.goal == GOAL_AIR_STRIKE;
  // Designating counts only once aiming has begun. Walking to the spot still allows the knife and
  // shots.
  const bool designating =
      strike && level.airStrike.state == STRIKE_WAITING && strikePhase_ >= STRIKE_PHASE_AIMING;
  // The knife for an enemy that has not noticed the agent, while nobody else has either.
  Creature* stab = nullptr;
  Vec2 stabGoal;
  if (config_.knife && !designating && (mode == MODE_ADVANCE || mode == MODE_SNEAK) &&
      p.equipment.owned[SLOT_KNIFE] && !AnyThreat(level)) {
    bool stopNear = false;
    Creature* who = nullptr;
    if (GoalPoint(level, stabGoal, stopNear, &who) && who && !IsHostage(*who)) stab = who;
  }
  // The designator comes before the knife, and the knife before the configured slot. A slot not
  // owned falls back to the pistol, or else the knife.
  int want = designating ? SLOT_DESIGNATOR : stab ? SLOT_KNIFE : config_.weaponSlot;
  if (!p.equipment.owned[want]) want = p.equipment.owned[SLOT_PISTOL] ? SLOT_PISTOL : SLOT_KNIFE;
  if (p.weaponSlot != want) {
    // A switch takes the whole frame and no other action is made.
    out.presses.push_back(WeaponKey(want));
    PointAt(level, p.position, out);
    return finish();
  }
  if (want == SLOT_PISTOL && config_.silencer && (p.equipment.accessoryBits & ACCESSORY_SILENCER) &&
      !(p.flags & SILENCER_FITTED))
    out.presses.push_back('X');
  if (want == SLOT_PISTOL || want == SLOT_MACHINE_GUN || want == SLOT_SNIPER_RIFLE) {
    const AmmoStock& a = p.equipment.ammo[want];
    // Reloads when the magazine is empty and spares remain.
    if (a.rounds == 0 && a.magazines > 0) out.presses.push_back('R');
  }

  if (stab) {
    const float d = Distance(p.position, stab->position);
    // Beyond 40 pixels the bot walks up without running.
    if (d > 40.0f) {
      Steer(level, stab->position, out, true);
      out.run = false;
      return finish();
    }
    auto it = velocity_.find(stab->id);
    const Vec2 v = it == velocity_.end() ? Vec2() : it->second;
    // Points 3 frames ahead of the target's motion.
    PointAt(level, stab->position + v * 3.0f, out);
    const Vec2 point = p.position + Direction(WholeDegree(p.angle)) * 12.0f;
    // Stabs when a point 12 pixels ahead of the facing lies inside the target.
    out.fire = stab->Contains(point) != 0;
    const float err = std::fabs(float(AngleDiff(p.angle, Degrees(p.position, stab->position))));
    // Steps in only when not stabbing, farther than 13 pixels, and facing within 40°.
    out.up = !out.fire && d > 13.0f && err < 40.0f;
    return finish();
  }
  if (!designating) {
    if (Creature* t = ChooseShot(level, mode != MODE_ADVANCE || config_.knife)) {
      const Vec2 aim = Predict(*t, p.position);
      PointAt(level, aim, out);
      const float d = Distance(p.position, aim);
      const float err = std::fabs(float(AngleDiff(p.angle, Degrees(p.position, aim))));
      // The tolerance is the angle 4 pixels subtend at the distance, but at least 0.8°: at 100
      // pixels that is about 2.3°.
      const float tol = std::max(0.8f, std::atan2(4.0f, d) * 180.0f / kPi);
      // The shot is also traced along the actual facing, so a turn still in progress does not fire
      // into a wall or a bystander.
      out.fire = err <= tol && p.weapon && p.weapon->nextUseTick <= game->gameTicks + 1 &&
                 p.equipment.ammo[p.weaponSlot].rounds > 0 && ShotReaches(level, *t, aim, p.angle);
      return finish();
    }
  }

  if (strike && level.airStrike.state == STRIKE_WAITING) {
    if (haveSpot_ || DesignationSpot(level)) Designate(level, p, out);
    return finish();
  }
  if (strike) {
    strikePhase_ = STRIKE_PHASE_AWAY;
    KeepClearOfBombs(level, p, out);
    return finish();
  }

  if (mode == MODE_HOLD) {
    PointAt(level, p.position, out);
    return finish();
  }
  if (mode == MODE_RETREAT) {
    if (trail_.size() > 1) {
      // The target is the sixth-newest trail point. Reaching it drops the newest point, so the
      // target keeps moving back along the trail.
      const Vec2 back = trail_[trail_.size() > 6 ? trail_.size() - 6 : 0];
      if (Distance(back, p.position) < 6.0f && trail_.size() > 1) trail_.pop_back();
      Steer(level, back, out, true);
    } else {
      PointAt(level, p.position, out);
    }
    return finish();
  }
  Vec2 goal;
  bool stopNear = false;
  if (!GoalPoint(level, goal, stopNear)) {
    PointAt(level, p.position, out);
    return finish();
  }
  // When stopNear is set, for a hostage not yet following, the bot stops 24 pixels short.
  if (stopNear && Distance(goal, p.position) < 24.0f) {
    PointAt(level, p.position, out);
    return finish();
  }
  Steer(level, goal, out, true);
  return finish();
}

}  // namespace demomaker
