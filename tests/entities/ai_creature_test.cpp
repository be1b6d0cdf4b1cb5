// The AI creature's state machine: decisions, movement, sight, hearing, damage, tear gas, the debug view
// cone and the saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "entities/ai_fixture.h"
#include "gfx/colour.h"
#include "util/byte_reader.h"
#include "weapons/weapon.h"

namespace {

const std::vector<fixtures::MapWaypoint> kRoute = {{"a", 3, 7, "b"}, {"b", 12, 7, "a"}};

class AiTest : public AiWorld {
 protected:
  // One terrorist on (3,4) facing right, on the route a -> b -> a; the player on (6,4). `more` adds
  // creatures after it.
  void LoadRoom(const std::vector<fixtures::MapPlacement>& more = {}) {
    std::vector<fixtures::MapPlacement> placed = {{KIND_TERRORIST1, 3, 4, 90, "a"}};
    placed.insert(placed.end(), more.begin(), more.end());
    LoadMap(kAiRoom, 6, 4, placed, kRoute);
  }
};

std::string Show(const std::deque<TilePos>& path) {
  std::string s;
  for (const TilePos& t : path) s += "(" + std::to_string(t.x) + "," + std::to_string(t.y) + ")";
  return s;
}

// ---- Think ----

enum Spot { kInView, kHidden, kDead, kInvisible };
enum PathCheck { kNoPath, kKeptPath, kToLastSeen, kToWaypoint };

struct ThinkRow {
  const char* name;
  AiState state;
  int32_t counter;
  Spot player;
  bool route;    // the creature has a waypoint
  bool oldPath;  // the creature walks a path already
  int32_t wantState;
  int32_t wantCounter;  // -1: not checked
  PathCheck path;
  bool wantTarget;  // the player is the target afterwards
};

TEST_F(AiTest, ThinkTransitions) {
  const ThinkRow rows[] = {
      {"patrol sees the player", STATE_PATROL, 0, kInView, true, false, STATE_ATTACK, -1, kNoPath, true},
      {"patrol, player hidden", STATE_PATROL, 0, kHidden, true, false, STATE_PATROL, -1, kNoPath, false},
      {"attack, target in view", STATE_ATTACK, 0, kInView, true, false, STATE_ATTACK, -1, kNoPath, true},
      {"attack, target behind the wall: search where last seen", STATE_ATTACK, 0, kHidden, true, false,
       STATE_SEARCH, -1, kToLastSeen, false},
      {"attack, target dead: back to the route", STATE_ATTACK, 0, kDead, true, false, STATE_RETURN_TO_ROUTE,
       -1, kToWaypoint, false},
      {"attack, player invisible: back to the route", STATE_ATTACK, 0, kInvisible, true, false,
       STATE_RETURN_TO_ROUTE, -1, kToWaypoint, false},
      {"attack, target dead, no route: patrol", STATE_ATTACK, 0, kDead, false, false, STATE_PATROL, -1,
       kNoPath, false},
      {"search with path left", STATE_SEARCH, 0, kHidden, true, true, STATE_SEARCH, -1, kKeptPath, false},
      {"search, path used up", STATE_SEARCH, 0, kHidden, true, false, STATE_SEARCH_DONE, -1, kNoPath, false},
      {"search sees the player: path dropped", STATE_SEARCH, 0, kInView, true, true, STATE_ATTACK, -1,
       kNoPath, true},
      {"search done: look around", STATE_SEARCH_DONE, 0, kHidden, true, false, STATE_LOOK_AROUND, 6, kNoPath,
       false},
      {"look around counts down", STATE_LOOK_AROUND, 2, kHidden, true, false, STATE_LOOK_AROUND, 1, kNoPath,
       false},
      {"look around over: back to the route", STATE_LOOK_AROUND, 1, kHidden, true, false,
       STATE_RETURN_TO_ROUTE, 0, kToWaypoint, false},
      {"look around sees the player", STATE_LOOK_AROUND, 3, kInView, true, false, STATE_ATTACK, 2, kNoPath,
       true},
      {"facing a noise over, no route: patrol", STATE_FACE_NOISE, 1, kHidden, false, false, STATE_PATROL, 0,
       kNoPath, false},
      {"return with path left", STATE_RETURN_TO_ROUTE, 0, kHidden, true, true, STATE_RETURN_TO_ROUTE, -1,
       kKeptPath, false},
      {"return, path used up: patrol", STATE_RETURN_TO_ROUTE, 0, kHidden, true, false, STATE_PATROL, -1,
       kNoPath, false},
      {"return sees the player: path dropped", STATE_RETURN_TO_ROUTE, 0, kInView, true, true, STATE_ATTACK,
       -1, kNoPath, true},
      {"idle does nothing", STATE_IDLE, 0, kInView, true, false, STATE_IDLE, -1, kNoPath, false},
  };
  const std::deque<TilePos> oldPath = {{4, 4}, {5, 5}};
  const Vec2 lastSeen = TileCentre(4, 6);
  for (const ThinkRow& row : rows) {
    SCOPED_TRACE(row.name);
    LoadRoom();
    AiCreature& c = npc(0);
    c.state = row.state;
    c.stateCounter = row.counter;
    if (!row.route) c.waypoint = nullptr;
    if (row.oldPath) {
      c.path = oldPath;
      c.pathGoal = TilePos(5, 5);
    }
    if (row.state == STATE_ATTACK) {
      c.target = &player();
      c.targetPosition = lastSeen;
    }
    if (row.player == kHidden) player().position = TileCentre(10, 4);
    if (row.player == kDead) player().flags &= ~uint32_t(ALIVE);
    if (row.player == kInvisible) game->cheatFlags |= CHEAT_INVISIBLE;
    Face(c, true);
    game->gameTicks = 100;

    c.Think();

    EXPECT_EQ(c.state, row.wantState);
    if (row.wantCounter >= 0) {
      EXPECT_EQ(c.stateCounter, row.wantCounter);
    }
    EXPECT_EQ(c.nextThinkTick, 110u);
    EXPECT_EQ(c.target, row.wantTarget ? &player() : nullptr);
    if (row.wantTarget) {
      EXPECT_EQ(c.targetPosition, player().position);
    }
    switch (row.path) {
      case kNoPath:
        EXPECT_EQ(Show(c.path), "");
        break;
      case kKeptPath:
        EXPECT_EQ(Show(c.path), Show(oldPath));
        break;
      case kToLastSeen:
        ASSERT_FALSE(c.path.empty());
        EXPECT_EQ(c.path.back(), TilePos(4, 6));
        EXPECT_EQ(c.pathGoal, TilePos(4, 6));
        break;
      case kToWaypoint:
        EXPECT_EQ(Show(c.path), "(3,5)(3,6)(3,7)");
        break;
    }
    if (row.state == STATE_PATROL && row.wantState == STATE_PATROL) {
      EXPECT_EQ(c.wantedAngle, 180.0f);  // aims at the waypoint below
    }
  }
}

TEST_F(AiTest, ThinksOnlyWhenDueAndNotAtAllWhenDead) {
  LoadRoom();
  AiCreature& c = npc(0);
  Face(c, true);
  c.nextThinkTick = 105;
  game->gameTicks = 104;
  c.Update();
  EXPECT_EQ(c.state, STATE_PATROL);
  game->gameTicks = 105;
  c.Update();
  EXPECT_EQ(c.state, STATE_ATTACK);
  EXPECT_EQ(c.nextThinkTick, 115u);

  c.flags &= ~uint32_t(ALIVE);
  c.state = STATE_PATROL;
  const Vec2 before = c.position;
  game->gameTicks = 200;
  c.Update();
  EXPECT_EQ(c.state, STATE_PATROL);
  EXPECT_EQ(c.position, before);
}

TEST_F(AiTest, AlarmIsShoutedOnlyAtTheFirstSightingButHeardAtEvery) {
  // The listener on (5,6) is within the 250-pixel alarm; it searches where the shouter saw the player.
  // Two more stand at exactly 250 pixels and at 251 (249 across and 4 down count 251).
  LoadRoom(
      {{KIND_TERRORIST1, 5, 6, 0, ""}, {KIND_TERRORIST1, 11, 4, 0, ""}, {KIND_TERRORIST1, 11, 4, 0, ""}});
  AiCreature& shouter = npc(0);
  AiCreature& listener = npc(1);
  npc(2).position = shouter.position + Vec2(250.0f, 0.0f);
  npc(3).position = shouter.position + Vec2(249.0f, 4.0f);
  for (size_t i : {1, 2, 3}) npc(i).angle = 270.0f;  // looking away from the player
  Face(shouter, true);
  game->gameTicks = 0;  // a sighting in the very first tick of the mission
  shouter.Think();
  EXPECT_EQ(PlaysOf(shouter.alarmSound), 1);
  EXPECT_NE(shouter.lastAlarmTick, 0u);
  EXPECT_EQ(listener.state, STATE_SEARCH);
  EXPECT_EQ(listener.pathGoal, TileOf(player().position));
  EXPECT_EQ(npc(2).state, STATE_SEARCH);
  EXPECT_EQ(npc(2).lastNoise.strength, 0.0f);
  EXPECT_EQ(npc(3).state, STATE_PATROL);
  EXPECT_EQ(npc(3).lastNoise.type, 0);

  for (uint32_t tick : {40u, 80u}) {
    shouter.state = STATE_PATROL;
    listener.state = STATE_PATROL;
    listener.path.clear();
    game->gameTicks = tick;
    shouter.Think();
    EXPECT_EQ(shouter.state, STATE_ATTACK);
    EXPECT_EQ(shouter.lastAlarmTick, tick);
    EXPECT_EQ(listener.state, STATE_SEARCH) << "alarm at tick " << tick;
  }
  EXPECT_EQ(PlaysOf(shouter.alarmSound), 1);
}

// ---- Act ----

TEST_F(AiTest, ReachedMeansWithinFourPixelsOnBothAxes) {
  LoadRoom();
  AiCreature& c = npc(0);
  const Vec2 p = c.position;
  const struct {
    float dx, dy;
    int32_t reached;
  } rows[] = {{0, 0, 1}, {4, 4, 1},  {-4, -4, 1},  {4, -4, 1},
              {5, 0, 0}, {0, -5, 0}, {4.5f, 0, 0}, {4, 4.01f, 0}};
  for (const auto& r : rows) EXPECT_EQ(c.Reached(p + Vec2(r.dx, r.dy)), r.reached) << r.dx << "," << r.dy;
}

TEST_F(AiTest, PatrolTurnsInPlaceBeforeWalkingAndFollowsTheWaypointChain) {
  LoadRoom();
  game->cheatFlags = CHEAT_INVISIBLE;  // nothing but the route matters here
  AiCreature& c = npc(0);
  c.angle = 0.0f;  // the waypoint lies straight behind: 180 degrees to turn, 5 per frame
  const Vec2 start = c.position;
  Step(c, 17);
  EXPECT_EQ(c.wantedAngle, 180.0f);
  EXPECT_FLOAT_EQ(c.angle, 85.0f);
  EXPECT_EQ(c.position, start);  // still 95 degrees off: no step yet
  Step(c);
  EXPECT_FLOAT_EQ(c.angle, 90.0f);
  EXPECT_NE(c.position, start);  // 90 degrees off: it walks while it turns

  const Waypoint* a = c.waypoint;
  int frames = 0;
  while (c.waypoint == a && frames++ < 400) Step(c);
  ASSERT_NE(c.waypoint, a);
  EXPECT_STREQ(c.waypoint->name, "b");
  EXPECT_TRUE(c.Reached(a->position));

  // A chain that names no further waypoint ends the walk; the creature then roams, turning at walls.
  std::strcpy(c.waypoint->nextName, "nowhere");
  const Waypoint* b = c.waypoint;
  frames = 0;
  while (c.waypoint == b && frames++ < 800) Step(c);
  EXPECT_EQ(c.waypoint, nullptr);
  EXPECT_TRUE(c.Reached(b->position));
  c.angle = 90.0f;
  c.position = TileCentre(14, 2) + Vec2(7.5f, 0.0f);  // one step short of the east wall
  c.Act();
  EXPECT_FLOAT_EQ(c.angle, 110.0f);
}

TEST_F(AiTest, AttackTurnsAtSevenDegreesAndFiresOnlyWithinTwenty) {
  LoadRoom();
  AiCreature& c = npc(0);
  c.state = STATE_ATTACK;
  c.target = &player();  // straight to the right: 90 degrees
  c.angle = 60.0f;
  c.weapon->nextUseTick = 0;
  const Vec2 start = c.position;
  c.Act();  // 67: 23 degrees off
  EXPECT_FLOAT_EQ(c.angle, 67.0f);
  EXPECT_EQ(c.ammo.rounds, 50);
  EXPECT_NEAR(std::fabs(c.position.x - start.x) + std::fabs(c.position.y - start.y), 0.5f * (0.92f + 0.39f),
              0.01f);
  c.Act();  // 74: 16 degrees off
  EXPECT_EQ(c.ammo.rounds, 49);
}

TEST_F(AiTest, LookAroundAndFaceNoiseTurn) {
  LoadRoom();
  AiCreature& c = npc(0);
  c.state = STATE_LOOK_AROUND;
  c.angle = 3.0f;
  c.Act();
  EXPECT_FLOAT_EQ(c.angle, 357.0f);

  c.state = STATE_FACE_NOISE;
  c.wantedAngle = 10.0f;
  c.Act();
  EXPECT_FLOAT_EQ(c.angle, 4.0f);
  c.Act();
  EXPECT_FLOAT_EQ(c.angle, 10.0f);
  const Vec2 at = c.position;
  c.Act();
  EXPECT_FLOAT_EQ(c.angle, 10.0f);
  EXPECT_EQ(c.position, at);
}

TEST_F(AiTest, FollowPathWalksTheTilesInOrderAndReportsTheEnd) {
  LoadRoom();
  AiCreature& c = npc(0);
  c.state = STATE_SEARCH;
  c.path = {{4, 5}, {5, 6}, {6, 6}};
  std::vector<TilePos> reached;
  int frames = 0;
  while (!c.path.empty() && frames++ < 400) {
    TilePos first = c.path.front();
    c.Act();
    if (c.path.empty() || c.path.front() != first) reached.push_back(first);
  }
  ASSERT_EQ(reached.size(), 3u);
  EXPECT_EQ(reached[2], TilePos(6, 6));
  EXPECT_TRUE(c.Reached(TileCentre(6, 6)));
  EXPECT_EQ(c.FollowPath(), 1);
}

// Walking to a node or a waypoint, from anywhere round it and facing any way. A creature that turns at
// a fixed rate while it steps is carried round a goal that lies inside its turning circle, and unless
// that way round passes within reach of the goal it circles for good. Every start of the sweeps must
// arrive within a few seconds, and every walk that arrived by turning while it stepped must go exactly
// as it did.
class ArrivalTest : public AiTest {
 protected:
  struct Start {
    float dx, dy, facing;
  };
  // Starts round the goal on a 4-pixel grid out to a tile's width (those already there left out), each
  // with a facing every 15 degrees.
  static std::vector<Start> StartsRound() {
    std::vector<Start> starts;
    for (int dy = -32; dy <= 32; dy += 4)
      for (int dx = -32; dx <= 32; dx += 4)
        for (int facing = 0; facing < 360; facing += 15)
          if (std::abs(dx) > 4 || std::abs(dy) > 4) starts.push_back({float(dx), float(dy), float(facing)});
    return starts;
  }
  static std::string Describe(const Start& s) {
    return "start (" + std::to_string(int(s.dx)) + "," + std::to_string(int(s.dy)) + ") facing " +
           std::to_string(int(s.facing));
  }

  // Open floor east of the room's wall, a tile away from every wall.
  const TilePos goal{11, 4};
};

TEST_F(ArrivalTest, PathWalkingArrivesFromEveryStartRoundTheNode) {
  LoadRoom();
  AiCreature& c = npc(0);
  const Vec2 centre = TileCentre(goal);
  int failures = 0, slowest = 0;
  for (const Start& s : StartsRound()) {
    // The walk that only ever turns while it steps.
    c.position = centre + Vec2(s.dx, s.dy);
    c.angle = s.facing;
    std::vector<Vec2> plain;
    while (!c.Reached(centre) && plain.size() < 200) {
      if (std::fabs(c.TurnToward(float(AngleTo(c.position, centre)), 7.0f)) <= 90.0f) c.Advance(1.5f);
      plain.push_back(c.position);
    }
    const bool plainArrived = c.Reached(centre);

    c.state = STATE_SEARCH;
    c.path = {goal};
    c.pathGoal = goal;
    c.position = centre + Vec2(s.dx, s.dy);
    c.angle = s.facing;
    std::vector<Vec2> walked;
    while (c.FollowPath() == 0 && walked.size() < 200) walked.push_back(c.position);
    slowest = std::max(slowest, int(walked.size()));
    const bool wrong = !c.path.empty() || (plainArrived && walked != plain);
    if (wrong && ++failures <= 5)
      ADD_FAILURE() << Describe(s) << (c.path.empty() ? ": left its old way" : ": never arrives");
  }
  EXPECT_EQ(failures, 0);
  // Turning round on the spot (26 frames at most) and a straight walk of under 46 pixels.
  EXPECT_LE(slowest, 60);
}

TEST_F(ArrivalTest, PatrolArrivesAtItsWaypointFromEveryStartRoundIt) {
  LoadMap(kAiRoom, 1, 7, {{KIND_TERRORIST1, 3, 4, 90, "a"}}, {{"a", goal.x, goal.y, "b"}, {"b", 3, 1, "a"}});
  game->cheatFlags = CHEAT_INVISIBLE;  // nothing but the route matters here
  AiCreature& c = npc(0);
  Waypoint* a = level().FindWaypoint("a");
  auto begin = [&](const Start& s) {
    c.state = STATE_PATROL;
    c.waypoint = a;
    c.position = a->position + Vec2(s.dx, s.dy);
    c.angle = s.facing;
    c.nextThinkTick = game->gameTicks;  // the walk starts with a decision, as after any change of state
  };
  int failures = 0, slowest = 0;
  for (const Start& s : StartsRound()) {
    // The walk that only ever turns while it steps, aiming anew at each decision.
    begin(s);
    std::vector<Vec2> plain;
    bool plainArrived = false;
    while (!plainArrived && plain.size() < 300) {
      if (game->gameTicks >= c.nextThinkTick) c.Think();
      if (std::fabs(c.TurnToward(c.wantedAngle, 5.0f)) <= 90.0f) {
        c.Advance(1.0f);
        plainArrived = c.Reached(a->position);
      }
      game->gameTicks += 1;
      plain.push_back(c.position);
    }

    begin(s);
    std::vector<Vec2> walked;
    while (c.waypoint == a && walked.size() < 300) {
      Step(c);
      walked.push_back(c.position);
    }
    slowest = std::max(slowest, int(walked.size()));
    const bool wrong = c.waypoint == a || (plainArrived && walked != plain);
    if (wrong && ++failures <= 5)
      ADD_FAILURE() << Describe(s) << (c.waypoint != a ? ": left its old way" : ": never arrives");
  }
  EXPECT_EQ(failures, 0);
  // Turning round (36 frames), waiting for the next decision and a walk of under 46 pixels.
  EXPECT_LE(slowest, 100);
}

TEST_F(AiTest, EmptyMagazineReloadsAfterFifteenEmptyChecks) {
  LoadRoom({{KIND_BOSS_KNIFE, 12, 2, 0, ""}});
  AiCreature& c = npc(0);
  c.ammo.rounds = 0;
  game->gameTicks = 500;
  for (int i = 0; i < 15; ++i) c.Fire();
  EXPECT_EQ(c.ammo.rounds, 0);
  EXPECT_EQ(c.emptyChecks, 15);
  EXPECT_EQ(PlaysOf(c.reloadSound), 0);
  c.Fire();
  EXPECT_EQ(c.ammo.rounds, 50);
  EXPECT_EQ(c.emptyChecks, 0);
  EXPECT_EQ(c.weapon->nextUseTick, 550u);
  EXPECT_EQ(PlaysOf(c.reloadSound), 1);

  // The knife has no magazine: it never counts.
  AiCreature& knife = npc(1);
  ASSERT_EQ(knife.weaponSlot, SLOT_KNIFE);
  for (int i = 0; i < 20; ++i) knife.Fire();
  EXPECT_EQ(knife.emptyChecks, 0);
}

// ---- Sight ----

TEST_F(AiTest, SightNeedsConeClearLineAndRange) {
  const std::vector<std::string> field = {
      "####################",  //
      "#..................#",  //
      "#..................#",  //
      "#..................#",  //
      "#.....#............#",  //
      "#..................#",  //
      "#.....W............#",  //
      "#..................#",  //
      "#.....~............#",  //
      "#..................#",  //
      "####################",
  };
  struct Row {
    const char* name;
    int col, row;
    float angle;
    float dx, dy;
    bool seen;
  };
  const Row rows[] = {
      {"straight ahead", 2, 2, 90, 200, 0, true},
      {"on the edge of the cone", 2, 2, 30, 200, 0, true},
      {"just outside the cone", 2, 2, 29.5f, 200, 0, false},
      {"the other edge", 2, 2, 150, 200, 0, true},
      {"behind", 2, 2, 270, 200, 0, false},
      {"at the sight range", 2, 2, 90, 400, 0, true},
      {"beyond the sight range", 2, 2, 90, 401, 0, false},
      {"diagonal distances count half again", 8, 1, 90, 300, 250,
       false},  // 390 px, but 425 by the game's measure
      {"a shorter diagonal", 8, 1, 90, 300, 60, true},
      {"behind a wall", 2, 4, 90, 200, 0, false},
      {"through a window", 2, 6, 90, 200, 0, true},
      {"across water", 2, 8, 90, 200, 0, true},
  };
  LoadMap(field, 1, 9, {{KIND_TERRORIST1, 2, 2, 90, ""}});
  AiCreature& c = npc(0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    c.position = TileCentre(r.col, r.row);
    c.angle = r.angle;
    player().position = c.position + Vec2(r.dx, r.dy);
    EXPECT_EQ(c.SeePlayer(), r.seen ? &player() : nullptr);
  }

  // In plain view, but invisible or dead.
  c.position = TileCentre(2, 2);
  c.angle = 90.0f;
  player().position = c.position + Vec2(200, 0);
  ASSERT_EQ(c.SeePlayer(), &player());
  game->cheatFlags = CHEAT_INVISIBLE;
  EXPECT_EQ(c.SeePlayer(), nullptr);
  game->cheatFlags = 0;
  player().flags &= ~uint32_t(ALIVE);
  EXPECT_EQ(c.SeePlayer(), nullptr);
}

// ---- Hearing ----

enum Source { kNoSource, kPlayer, kOther };
enum Where { kVisible, kBehindWall };
enum Expect { kNothing, kFaces, kSearchesThere, kSearchesAlarm, kKeepsSearch };

struct HearRow {
  const char* name;
  AiState state;
  Source source;
  int32_t type;
  Where where;
  Expect expect;
};

TEST_F(AiTest, HearingReactions) {
  const HearRow rows[] = {
      {"explosion while patrolling", STATE_PATROL, kNoSource, NOISE_EXPLOSION, kBehindWall, kFaces},
      {"explosion while looking around", STATE_LOOK_AROUND, kNoSource, NOISE_EXPLOSION, kVisible, kFaces},
      {"explosion does not stop a search", STATE_SEARCH, kNoSource, NOISE_EXPLOSION, kVisible, kKeepsSearch},
      {"player's shot in view", STATE_PATROL, kPlayer, NOISE_SHOT, kVisible, kFaces},
      {"player's steps behind a wall", STATE_PATROL, kPlayer, NOISE_FOOTSTEPS, kBehindWall, kSearchesThere},
      {"player's shot behind a wall during a search", STATE_SEARCH, kPlayer, NOISE_SHOT, kBehindWall,
       kSearchesThere},
      {"another creature's alarm", STATE_PATROL, kOther, NOISE_ALARM, kVisible, kSearchesAlarm},
      {"a death cry while patrolling", STATE_PATROL, kOther, NOISE_DEATH_CRY, kBehindWall, kFaces},
      {"a death cry while looking around", STATE_LOOK_AROUND, kOther, NOISE_DEATH_CRY, kVisible,
       kSearchesThere},
      {"another creature's shot", STATE_PATROL, kOther, NOISE_SHOT, kVisible, kNothing},
      {"anything while attacking", STATE_ATTACK, kPlayer, NOISE_FOOTSTEPS, kBehindWall, kNothing},
      {"an alarm while attacking", STATE_ATTACK, kOther, NOISE_ALARM, kVisible, kNothing},
  };
  const std::deque<TilePos> searchPath = {{3, 5}, {3, 6}};
  for (const HearRow& row : rows) {
    SCOPED_TRACE(row.name);
    LoadRoom({{KIND_TERRORIST1, 12, 2, 0, ""}});
    AiCreature& c = npc(0);
    AiCreature& other = npc(1);
    other.targetPosition = TileCentre(13, 6);  // where the shouting creature saw the player
    c.state = row.state;
    c.stateCounter = 2;
    if (row.state == STATE_SEARCH) {
      c.path = searchPath;
      c.pathGoal = TilePos(3, 6);
    }
    Creature* source = nullptr;
    if (row.source == kPlayer) source = &player();
    if (row.source == kOther) source = &other;
    int32_t side = source ? source->Side() : 0;
    Vec2 at = row.where == kVisible ? TileCentre(5, 4) : TileCentre(10, 4);
    NoiseEvent e = Noise(source, side, at, row.type, 300);

    c.Hear(e);

    switch (row.expect) {
      case kNothing:
        EXPECT_EQ(c.state, row.state);
        break;
      case kFaces:
        EXPECT_EQ(c.state, STATE_FACE_NOISE);
        EXPECT_EQ(c.stateCounter, 4);
        EXPECT_FLOAT_EQ(c.wantedAngle, float(AngleTo(c.position, at)));
        EXPECT_TRUE(c.path.empty());
        break;
      case kSearchesThere:
        EXPECT_EQ(c.state, STATE_SEARCH);
        EXPECT_EQ(c.pathGoal, TileOf(at));
        ASSERT_FALSE(c.path.empty());
        EXPECT_EQ(c.path.back(), TileOf(at));
        break;
      case kSearchesAlarm:
        EXPECT_EQ(c.state, STATE_SEARCH);
        ASSERT_FALSE(c.path.empty());
        EXPECT_EQ(c.path.back(), TilePos(13, 6));
        break;
      case kKeepsSearch:
        EXPECT_EQ(c.state, STATE_SEARCH);
        EXPECT_EQ(Show(c.path), Show(searchPath));
        break;
    }
    // The noise is remembered whatever it caused, except while attacking.
    EXPECT_EQ(c.lastNoise.time, row.state == STATE_ATTACK ? 0u : 300u);
  }
}

TEST_F(AiTest, OneSourceAlarmsAtMostOncePerThirtyTicks) {
  LoadRoom({{KIND_TERRORIST1, 12, 2, 0, ""}});
  AiCreature& c = npc(0);
  AiCreature& other = npc(1);
  other.targetPosition = TileCentre(13, 6);
  const Vec2 inView = TileCentre(5, 4);
  struct Row {
    const char* name;
    Creature* source;
    int32_t type;
    uint32_t time;
    bool heard;
  };
  const Row rows[] = {
      {"first shot", &player(), NOISE_SHOT, 100, true},
      {"same source 30 ticks later", &player(), NOISE_SHOT, 130, false},
      {"same source 31 ticks later", &player(), NOISE_SHOT, 131, true},
      {"another source at once", &other, NOISE_DEATH_CRY, 132, true},
      {"the first source again, just after the other", &player(), NOISE_SHOT, 133, true},
      {"explosions have no source", nullptr, NOISE_EXPLOSION, 133, true},
      {"and are never filtered", nullptr, NOISE_EXPLOSION, 133, true},
      {"a shot without reaction still counts", &other, NOISE_SHOT, 200, false},  // nothing to do, but noted
      {"so the same creature's alarm 10 ticks on is ignored", &other, NOISE_ALARM, 210, false},
      {"its alarm 31 ticks on is heard", &other, NOISE_ALARM, 231, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    c.state = STATE_PATROL;
    c.path.clear();
    NoiseEvent e = Noise(r.source, r.source ? r.source->Side() : 0, inView, r.type, r.time);
    c.Hear(e);
    EXPECT_EQ(c.state != STATE_PATROL, r.heard);
  }

  // The difference is taken without sign: an older noise than the one remembered is a new one, and the
  // clock's wrap-around is still "just now".
  c.state = STATE_PATROL;
  c.lastNoise = Noise(&player(), SIDE_PLAYER, inView, NOISE_SHOT, 500);
  c.Hear(Noise(&player(), SIDE_PLAYER, inView, NOISE_SHOT, 480));
  EXPECT_EQ(c.state, STATE_FACE_NOISE);
  c.state = STATE_PATROL;
  c.lastNoise = Noise(&player(), SIDE_PLAYER, inView, NOISE_SHOT, 4294967290u);
  c.Hear(Noise(&player(), SIDE_PLAYER, inView, NOISE_SHOT, 5));
  EXPECT_EQ(c.state, STATE_PATROL);

  // The dead hear nothing.
  c.flags &= ~uint32_t(ALIVE);
  c.Hear(Noise(nullptr, 0, inView, NOISE_EXPLOSION, 900));
  EXPECT_EQ(c.state, STATE_PATROL);
}

// ---- Damage ----

TEST_F(AiTest, ShotByThePlayerTurnsOnItAndDiesWithACry) {
  // A neighbour within the 32-pixel death cry, another just beyond it.
  LoadRoom({{KIND_TERRORIST1, 4, 4, 0, ""}, {KIND_TERRORIST1, 3, 6, 0, ""}});
  AiCreature& c = npc(0);
  AiCreature& near = npc(1);
  AiCreature& far = npc(2);
  far.position = c.position + Vec2(0.0f, 33.0f);
  c.angle = 270.0f;  // its back to the player
  c.state = STATE_SEARCH;
  c.path = {{3, 5}};

  c.TakeDamage(1.0f, nullptr);  // an explosion: hurts, nothing more
  EXPECT_EQ(c.state, STATE_SEARCH);
  c.TakeDamage(1.0f, &far);  // friendly fire
  EXPECT_EQ(c.state, STATE_SEARCH);

  c.TakeDamage(1.0f, &player());
  EXPECT_EQ(c.state, STATE_ATTACK);
  EXPECT_EQ(c.target, &player());
  EXPECT_EQ(c.targetPosition, player().position);
  EXPECT_TRUE(c.path.empty());
  EXPECT_EQ(near.state, STATE_PATROL);  // no cry while it lives

  c.TakeDamage(100.0f, &player());
  EXPECT_FALSE(c.Alive());
  EXPECT_EQ(near.state, STATE_FACE_NOISE);
  EXPECT_EQ(near.lastNoise.type, NOISE_DEATH_CRY);
  EXPECT_EQ(far.state, STATE_PATROL);

  // A corpse caught in a later blast stays silent.
  near.state = STATE_PATROL;
  near.lastNoise = NoiseEvent();
  game->gameTicks += 100;
  c.TakeDamage(50.0f, nullptr);
  EXPECT_EQ(near.state, STATE_PATROL);
  EXPECT_EQ(near.lastNoise.type, 0);
}

TEST_F(AiTest, GassedCreatureStaggersAndDecidesLater) {
  LoadRoom();
  AiCreature& c = npc(0);
  Face(c, true);  // the player is in plain view the whole time
  game->gameTicks = 5;
  c.nextThinkTick = 10;
  c.Stun();
  EXPECT_EQ(c.stunTicks, 210);
  EXPECT_EQ(c.nextThinkTick, 220u);
  EXPECT_EQ(PlaysOf(c.hurtSound), 1);

  const Vec2 at = c.position;
  bool turned = false;
  for (int i = 0; i < 210; ++i) {
    float before = c.angle;
    Step(c);
    turned = turned || c.angle != before;
    ASSERT_EQ(c.state, STATE_PATROL) << "frame " << i;
  }
  EXPECT_TRUE(turned);
  EXPECT_EQ(c.position, at);
  EXPECT_EQ(c.stunTicks, 0);

  // Recovered at tick 215; the first decision comes at 220.
  ASSERT_EQ(game->gameTicks, 215u);
  Face(c, true);
  Step(c, 5);
  EXPECT_EQ(c.state, STATE_PATROL);
  Step(c);
  EXPECT_EQ(c.state, STATE_ATTACK);

  // Gas does nothing to the dead.
  c.flags &= ~uint32_t(ALIVE);
  c.Stun();
  EXPECT_EQ(c.stunTicks, 0);
}

// ---- Debug view cone ----

TEST_F(AiTest, DebugOverlayDrawsBothConeEdgesInBlack) {
  LoadRoom();
  AiCreature& c = npc(0);
  for (float facing : {90.0f, 20.0f, 340.0f}) {
    SCOPED_TRACE(facing);
    c.angle = facing;
    std::vector<uint16_t> plain(size_t(640) * 480, 0x1234);
    std::vector<uint16_t> cone = plain;
    game->cheatFlags = 0;
    c.Draw(plain.data(), 640, 480);
    game->cheatFlags = CHEAT_DEBUG_OVERLAY;
    c.Draw(cone.data(), 640, 480);

    std::vector<uint16_t> want = plain;
    int32_t sx = RoundToInt(c.position.x) - level().cameraWhole.x;
    int32_t sy = RoundToInt(c.position.y) - level().cameraWhole.y;
    for (float edge : {facing + 60.0f, facing - 60.0f}) {
      double b = edge * 3.14159265358979 / 180.0;
      DrawLine(want.data(), sx, sy, RoundToInt(float(sx + 400.0 * std::sin(b))),
               RoundToInt(float(sy - 400.0 * std::cos(b))), 0, 640);
    }
    EXPECT_TRUE(want == cone);
    EXPECT_TRUE(plain != cone);
  }
}

// ---- Saved record ----

TEST_F(AiTest, RecordRoundTripWithPath) {
  LoadRoom({{KIND_TERRORIST1, 12, 2, 0, ""}});
  AiCreature& c = npc(0);
  c.state = STATE_SEARCH;
  c.stateCounter = 3;
  c.ammo.rounds = 17;
  c.lastAlarmTick = 1234;
  c.nextThinkTick = 1240;
  c.fieldOfView = 100.0f;
  c.sightRange = 350.0f;
  c.wantedAngle = 45.5f;
  c.emptyChecks = 4;
  c.stunTicks = 9;
  c.target = &npc(1);
  c.waypoint = level().FindWaypoint("b");
  c.targetPosition = Vec2(123.5f, 77.25f);
  c.pathGoal = TilePos(9, 6);
  c.lastNoise = Noise(&player(), SIDE_PLAYER, Vec2(50, 60), NOISE_FOOTSTEPS, 1200, 20.5f);
  c.lastNoise.radius = 125.0f;
  c.path = {{4, 4}, {5, 5}, {6, 6}};

  ByteWriter w;
  c.Save(w);
  const std::vector<uint8_t>& b = w.data;
  ASSERT_EQ(b.size(), 36u + 112u + 4u * 12u);
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
  };
  EXPECT_EQ(i32(36 + 0), STATE_SEARCH);
  EXPECT_EQ(i32(36 + 40), npc(1).id);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[36 + 44])), "b");
  EXPECT_EQ(i32(36 + 68), 0);
  EXPECT_EQ(i32(36 + 72), 6);  // row first
  EXPECT_EQ(i32(36 + 76), 9);
  EXPECT_EQ(i32(36 + 80), 0);  // the player's id
  EXPECT_EQ(i32(148), 0);
  EXPECT_EQ(i32(152), 4);
  EXPECT_EQ(i32(184), 0);
  EXPECT_EQ(i32(188), -1);
  EXPECT_EQ(i32(192), -1);

  std::unique_ptr<AiCreature> copy = CreateCreature(KIND_TERRORIST1);
  ByteReader in(b);
  ASSERT_TRUE(copy->Load(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(copy->target, nullptr);  // ids are linked once every creature is read
  copy->LinkAfterLoad();
  EXPECT_EQ(copy->target, &npc(1));
  EXPECT_EQ(copy->lastNoise.source, &player());
  EXPECT_EQ(copy->waypoint, c.waypoint);
  EXPECT_EQ(Show(copy->path), "(4,4)(5,5)(6,6)");
  EXPECT_EQ(copy->pathGoal, TilePos(9, 6));
  EXPECT_EQ(copy->wantedAngle, 45.5f);
  EXPECT_EQ(copy->lastNoise.strength, 20.5f);
  ByteWriter again;
  copy->Save(again);
  EXPECT_EQ(again.data, b);

  // Unknown ids and names come back as none; an empty path is the terminator alone.
  std::vector<uint8_t> odd = b;
  int32_t unknown = 99;
  std::memcpy(&odd[36 + 40], &unknown, 4);
  std::memcpy(&odd[36 + 80], &unknown, 4);
  std::memcpy(&odd[36 + 44], "zz", 3);
  ByteReader oddIn(odd);
  ASSERT_TRUE(copy->Load(oddIn));
  copy->LinkAfterLoad();
  EXPECT_EQ(copy->target, nullptr);
  EXPECT_EQ(copy->lastNoise.source, nullptr);
  EXPECT_EQ(copy->waypoint, nullptr);

  c.path.clear();
  c.waypoint = nullptr;
  ByteWriter empty;
  c.Save(empty);
  EXPECT_EQ(empty.data.size(), 36u + 112u + 12u);

  // A path without its terminator is a broken record, and so are a sight range no one can compute with
  // and a negative count-down; none of them touches the creature.
  copy->state = STATE_IDLE;
  std::vector<uint8_t> cut(b.begin(), b.end() - 12);
  ByteReader cutIn(cut);
  EXPECT_FALSE(copy->Load(cutIn));
  std::vector<uint8_t> nan = b;
  const float notANumber = std::nanf("");
  std::memcpy(&nan[36 + 24], &notANumber, 4);
  ByteReader nanIn(nan);
  EXPECT_FALSE(copy->Load(nanIn));
  std::vector<uint8_t> negative = b;
  const int32_t minusOne = -1;
  std::memcpy(&negative[36 + 4], &minusOne, 4);  // a count-down below zero would never end
  ByteReader negativeIn(negative);
  EXPECT_FALSE(copy->Load(negativeIn));
  EXPECT_EQ(copy->state, STATE_IDLE);
}

}  // namespace
