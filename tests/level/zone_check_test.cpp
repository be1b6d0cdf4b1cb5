// The zone of a mission's goal, from the map file, against its grid: a zone that a goal needs but that
// misses the map is refused with the map; any other is cut to the grid, so the air strike over it walks
// columns of the map and flies over the map, however far the file's numbers reach.
#include <gtest/gtest.h>

#include <climits>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"

namespace {

using fixtures::MapSpec;

struct Zone {
  int left, top, right, bottom;
};

struct ZoneCase {
  const char* what;
  int goal;
  Zone file;
  bool loads;
  Zone kept;
};

class ZoneCheckTest : public LevelTest {
 protected:
  // 20 x 12 tiles of floor with rubble tile types; the agent at (1, 1).
  MapSpec Field(int goal, Zone z) {
    MapSpec m;
    m.rows.assign(12, std::string(20, '.'));
    m.goal = goal;
    m.zoneLeft = z.left;
    m.zoneTop = z.top;
    m.zoneRight = z.right;
    m.zoneBottom = z.bottom;
    if (goal == GOAL_KILL_TARGET || goal == GOAL_RESCUE_HOSTAGE) m.creatures = {{4, 5, 5, 0, ""}};
    return m;
  }
};

TEST_F(ZoneCheckTest, AZoneIsRefusedWhenItsGoalCannotUseItAndCutToTheGridOtherwise) {
  const ZoneCase cases[] = {
      {"a strike zone inside", GOAL_AIR_STRIKE, {3, 2, 8, 5}, true, {3, 2, 8, 5}},
      {"a strike zone to column 2147483647", GOAL_AIR_STRIKE, {3, 2, INT_MAX, 5}, true, {3, 2, 19, 5}},
      {"a strike zone of -2e9..2e9",
       GOAL_AIR_STRIKE,
       {-2000000000, -2000000000, 2000000000, 2000000000},
       true,
       {0, 0, 19, 11}},
      {"a strike zone right of the map", GOAL_AIR_STRIKE, {20, 2, 30, 5}, false, {}},
      {"a strike zone above the map", GOAL_AIR_STRIKE, {3, INT_MIN, 8, -1}, false, {}},
      {"a strike zone back to front", GOAL_AIR_STRIKE, {8, 2, 3, 5}, false, {}},
      {"a rescue area reaching below the map", GOAL_RESCUE_HOSTAGE, {15, 10, 25, 40}, true, {15, 10, 19, 11}},
      {"a rescue area upside down", GOAL_RESCUE_HOSTAGE, {2, 9, 4, 3}, false, {}},
      {"a target on the map, the rest unused",
       GOAL_KILL_TARGET,
       {5, 5, INT_MIN, INT_MAX},
       true,
       {5, 5, 0, 11}},
      {"a target off the map", GOAL_KILL_TARGET, {20, 5, 20, 5}, false, {}},
      {"a target at a negative row", GOAL_KILL_TARGET, {5, -1, 5, -1}, false, {}},
      {"an unused zone full of nonsense",
       GOAL_ELIMINATE_ALL,
       {INT_MIN, INT_MAX, -7, 99},
       true,
       {0, 11, 0, 11}},
      {"an unknown goal", 9, {-5, 3, 50, 4}, true, {0, 3, 19, 4}},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    game->level.reset();
    EXPECT_EQ(Load(Field(c.goal, c.file)), c.loads);
    if (!c.loads) {
      EXPECT_EQ(level().player, nullptr);
      continue;
    }
    const MissionInfo& m = level().mission;
    EXPECT_EQ(m.zoneLeft, c.kept.left);
    EXPECT_EQ(m.zoneTop, c.kept.top);
    EXPECT_EQ(m.zoneRight, c.kept.right);
    EXPECT_EQ(m.zoneBottom, c.kept.bottom);
    if (c.goal == GOAL_KILL_TARGET) {
      EXPECT_EQ(level().target, static_cast<Creature*>(level().creatures[0].get()));
    }
  }
}

TEST_F(ZoneCheckTest, AStrikeOverTheWidestZoneFliesOverTheMapAndLaysRubbleOnItsColumnsOnly) {
  for (Zone z : {Zone{0, 0, INT_MAX, INT_MAX}, Zone{-2000000000, -2000000000, 2000000000, 2000000000},
                 Zone{INT_MIN, 4, 7, 4}}) {
    ASSERT_TRUE(Load(Field(GOAL_AIR_STRIKE, z)));
    Level& l = level();
    const int right = std::min(z.right, 19), left = std::max(z.left, 0);
    game->cheatFlags = CHEAT_INVULNERABLE;  // the agent stands under the bombs
    l.StartAirStrike();
    EXPECT_EQ(l.airStrike.jetPosition.x, float((left + right + 1) * 16));
    // Until the jet has left the map and the last bomb has gone off.
    for (int f = 0; f < 400 && !(l.airStrike.state == 2 && l.result != RESULT_RUNNING); ++f) Frames(1);
    EXPECT_EQ(l.airStrike.state, 2);
    int rubble = 0;
    for (int row = 0; row < l.rows; ++row)
      for (int col = 0; col < l.columns; ++col) {
        const bool laid = l.grid[size_t(row) * l.columns + col] != 1;
        rubble += laid;
        if (laid) {
          EXPECT_TRUE(col >= left && col <= right) << col;
        }
      }
    EXPECT_GT(rubble, 0);
    game->level.reset();
  }
}

}  // namespace
