// The AI creature's path search in a running Level: which other creatures' paths it may join, reuse of
// a path to the same goal, and what a failed search leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "../../bench/path_reference.h"
#include "entities/ai_fixture.h"

namespace {

using Path = std::deque<TilePos>;

std::string Show(const Path& path) {
  std::string s;
  for (const TilePos& t : path) s += "(" + std::to_string(t.x) + "," + std::to_string(t.y) + ")";
  return s;
}

WalkGrid GridOf(const Level& level) {
  WalkGrid grid(level.columns, level.rows);
  for (int32_t r = 0; r < level.rows; ++r)
    for (int32_t c = 0; c < level.columns; ++c)
      grid.Set(TilePos(c, r), (level.TileFlagsAt(TilePos(c, r)) & TILE_WALKABLE) != 0);
  return grid;
}

const std::vector<std::string> kField = {
    "############",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "#..........#",  //
    "############",
};

class PathFindTest : public AiWorld {};

TEST_F(PathFindTest, JoinsTheFirstOtherCreatureHeadingForTheSameTile) {
  LoadMap(kField, 10, 1,
          {{KIND_TERRORIST1, 9, 1, 0, ""},
           {KIND_TERRORIST1, 9, 2, 0, ""},
           {KIND_TERRORIST1, 9, 3, 0, ""},
           {KIND_TERRORIST1, 1, 1, 0, ""}});
  const TilePos goal(10, 6);
  AiCreature& first = npc(0);
  AiCreature& second = npc(1);
  AiCreature& elsewhere = npc(2);
  AiCreature& seeker = npc(3);
  // Routes no search of its own would take, so a copied tail is unmistakable.
  first.path = {{3, 3}, {3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 3}, {10, 4}, {10, 5}, {10, 6}};
  first.pathGoal = goal;
  second.path = {{3, 3}, {4, 3}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 6}, {10, 6}};
  second.pathGoal = goal;
  elsewhere.path = {{2, 2}, {2, 3}, {2, 4}, {1, 5}};  // passes the seeker's first tile, but leads elsewhere
  elsewhere.pathGoal = TilePos(1, 5);

  ASSERT_EQ(seeker.FindPath(goal), 1);
  EXPECT_EQ(Show(seeker.path), "(2,2)(3,3)(3,2)(4,1)(5,1)(6,1)(7,1)(8,2)(9,3)(10,4)(10,5)(10,6)");
  EXPECT_EQ(seeker.pathGoal, goal);

  Path plain;
  ASSERT_TRUE(
      reference::ListSearch(GridOf(level()), seeker.Tile(), goal, {&first.path, &second.path}, plain));
  EXPECT_EQ(Show(seeker.path), Show(plain));
}

TEST_F(PathFindTest, ReusesAPathToTheSameGoalAndKeepsTheOldOneOnFailure) {
  LoadMap(kField, 10, 1, {{KIND_TERRORIST1, 1, 1, 0, ""}});
  AiCreature& c = npc(0);
  const TilePos goal(10, 6);
  ASSERT_EQ(c.FindPath(goal), 1);
  const std::string found = Show(c.path);
  ASSERT_FALSE(found.empty());

  c.path = {{5, 5}};  // a path to the same goal is not searched again
  EXPECT_EQ(c.FindPath(goal), 1);
  EXPECT_EQ(Show(c.path), "(5,5)");

  EXPECT_EQ(c.FindPath(TilePos(0, 0)), 0);  // a wall: every reachable tile is tried, in vain
  EXPECT_EQ(Show(c.path), "(5,5)");
  EXPECT_EQ(c.pathGoal, TilePos(0, 0));

  EXPECT_EQ(c.FindPath(goal), 1);  // the goal changed in between: a fresh search
  EXPECT_EQ(Show(c.path), found);

  EXPECT_EQ(c.FindPath(c.Tile()), 1);
  EXPECT_TRUE(c.path.empty());
}

TEST_F(PathFindTest, TwoCreaturesAlarmedBySameShoutShareTheRoute) {
  // The shouter on (6,1) sees the player on (11,4); the two listeners in the pocket below the wall have
  // to go round it. The first one searches; the second stops on the first tile the two routes share.
  const std::vector<std::string> rows = {
      "##############",  //
      "#............#",  //
      "#............#",  //
      "#.######.....#",  //
      "#......#.....#",  //
      "#......#.....#",  //
      "##############",
  };
  LoadMap(rows, 11, 4,
          {{KIND_TERRORIST1, 6, 1, 0, ""}, {KIND_TERRORIST1, 2, 4, 0, ""}, {KIND_TERRORIST1, 2, 5, 0, ""}});
  AiCreature& shouter = npc(0);
  AiCreature& first = npc(1);
  AiCreature& second = npc(2);
  Face(shouter, true);
  shouter.Think();
  ASSERT_EQ(shouter.state, STATE_ATTACK);

  const TilePos goal(11, 4);
  ASSERT_EQ(first.state, STATE_SEARCH);
  ASSERT_EQ(second.state, STATE_SEARCH);
  EXPECT_EQ(first.pathGoal, goal);
  EXPECT_EQ(second.pathGoal, goal);
  ASSERT_FALSE(first.path.empty());
  EXPECT_EQ(first.path.back(), goal);

  Path plain;
  ASSERT_TRUE(reference::ListSearch(GridOf(level()), second.Tile(), goal, {&first.path}, plain));
  EXPECT_EQ(Show(second.path), Show(plain));
  // From the first shared tile on, the second route is the first one's.
  size_t shared = 0;
  while (shared < second.path.size() &&
         std::find(first.path.begin(), first.path.end(), second.path[shared]) == first.path.end())
    ++shared;
  ASSERT_LT(shared, second.path.size());
  auto at = std::find(first.path.begin(), first.path.end(), second.path[shared]);
  EXPECT_EQ(Show(Path(second.path.begin() + std::ptrdiff_t(shared), second.path.end())),
            Show(Path(at, first.path.end())));
}

}  // namespace
