// The tile search: tile for tile the same as the plain list search, the corner rule, joining another
// creature's path, and what a failed search leaves behind.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../../bench/path_reference.h"
#include "entities/path_search.h"

namespace {

using Path = std::deque<TilePos>;

std::string Show(const Path& path) {
  std::string s;
  for (const TilePos& t : path) s += "(" + std::to_string(t.x) + "," + std::to_string(t.y) + ")";
  return s;
}

struct SearchCase {
  const char* name;
  WalkGrid grid;
  TilePos start;
  TilePos goal;
  std::vector<Path> others;
};

// A field with about a third of its tiles blocked, from a fixed pseudo-random sequence.
WalkGrid Scattered(int32_t columns, int32_t rows, uint32_t seed) {
  WalkGrid grid(columns, rows);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      seed = seed * 1664525u + 1013904223u;
      grid.Set(TilePos(c, r), (seed >> 16) % 3 != 0);
    }
  }
  return grid;
}

std::vector<SearchCase> Cases() {
  std::vector<SearchCase> cases;
  WalkGrid open = WalkGrid::FromRows({"............", "............", "............", "............",
                                      "............", "............", "............", "............"});
  cases.push_back({"open field, diagonal goal", open, {0, 0}, {11, 7}, {}});
  cases.push_back({"open field, straight goal", open, {2, 4}, {10, 4}, {}});
  cases.push_back({"open field, goal behind the start", open, {10, 6}, {1, 1}, {}});
  cases.push_back({"start is the goal", open, {5, 5}, {5, 5}, {}});
  cases.push_back({"goal outside the map", open, {3, 3}, {12, 3}, {}});
  cases.push_back({"start outside the map", open, {-1, 2}, {4, 2}, {}});

  WalkGrid wall = WalkGrid::FromRows({"..........", "....#.....", "....#.....", "....#.....", "....#.....",
                                      "..........", "#########.", ".........."});
  cases.push_back({"round a wall", wall, {1, 3}, {8, 3}, {}});
  cases.push_back({"into a dead end first", wall, {0, 7}, {0, 4}, {}});
  cases.push_back({"start on a wall tile", wall, {4, 2}, {9, 0}, {}});

  WalkGrid corners = WalkGrid::FromRows({".#....", "#.#...", "..#...", "..#...", "...#..", "....#."});
  cases.push_back({"diagonal corners", corners, {0, 5}, {5, 0}, {}});
  cases.push_back({"sealed by touching corners", corners, {0, 0}, {5, 5}, {}});

  WalkGrid pocket = WalkGrid::FromRows(
      {"..........", "..........", "......###.", "......#.#.", "......###.", ".........."});
  cases.push_back({"unreachable goal in a sealed pocket", pocket, {0, 0}, {7, 3}, {}});

  WalkGrid maze = reference::Maze(41, 31);
  cases.push_back({"maze, far corner", maze, {1, 1}, {39, 29}, {}});
  cases.push_back({"maze, middle", maze, {39, 1}, {19, 15}, {}});
  cases.push_back({"maze, unreachable wall corner", maze, {1, 1}, {40, 30}, {}});

  // Joining: the other path leads to the same goal; the search stops at the first shared tile.
  Path along = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}, {9, 6}, {10, 6}, {11, 7}};
  cases.push_back({"joins another path", open, {5, 0}, {11, 7}, {along}});
  Path crossing = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3},  {5, 3},
                   {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 4}, {11, 7}};
  cases.push_back({"two other paths, list order decides", open, {5, 0}, {11, 7}, {along, crossing}});
  cases.push_back({"joins at the start tile", open, {3, 6}, {11, 7}, {along}});

  for (uint32_t seed = 1; seed <= 40; ++seed) {
    WalkGrid g = Scattered(16, 12, seed);
    TilePos start(int32_t(seed % 16), int32_t(seed * 7 % 12));
    TilePos goal(int32_t(seed * 5 % 16), int32_t(seed * 3 % 12));
    g.Set(start, true);
    if (seed % 4 != 0) g.Set(goal, true);  // every fourth goal may lie on a blocked tile
    cases.push_back({"scattered field", g, start, goal, {}});
  }
  return cases;
}

TEST(PathSearch, MatchesPlainListSearchTileForTile) {
  for (const SearchCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<const Path*> others;
    for (const Path& p : c.others) others.push_back(&p);
    const Path before = {{99, 99}};
    Path fast = before, plain = before;
    bool fastFound = SearchTilePath(c.grid, c.start, c.goal, others, fast);
    bool plainFound = reference::ListSearch(c.grid, c.start, c.goal, others, plain);
    EXPECT_EQ(fastFound, plainFound);
    EXPECT_EQ(Show(fast), Show(plain));
    if (!fastFound) {
      EXPECT_EQ(Show(fast), Show(before));  // a failed search leaves the old path
    }
  }
}

// Hand-worked results, so that the reference itself is held to the rule.
TEST(PathSearch, GreedyChoiceAndTieBreakByDiscoveryOrder) {
  // (2,1) is blocked: from (2,2) the tiles (1,1) and (3,1) are both 1.5 from the goal (2,0); (1,1) was
  // discovered first and wins, and from there the diagonal to (2,0) may cut the corner at (2,1).
  WalkGrid g = WalkGrid::FromRows({".....", "..#..", ".....", "....."});
  Path path;
  ASSERT_TRUE(SearchTilePath(g, {2, 2}, {2, 0}, {}, path));
  EXPECT_EQ(Show(path), "(1,1)(2,0)");

  // On open ground the search runs straight down the diagonal and never lists the start.
  WalkGrid open = WalkGrid::FromRows({".....", ".....", ".....", ".....", "....."});
  ASSERT_TRUE(SearchTilePath(open, {0, 0}, {4, 4}, {}, path));
  EXPECT_EQ(Show(path), "(1,1)(2,2)(3,3)(4,4)");
}

TEST(PathSearch, DiagonalMayCutOneCornerButNeverPassBetweenTwo) {
  struct Row {
    std::vector<const char*> map;
    bool found;
    const char* path;
  };
  const Row rows[] = {
      {{".#", "#."}, false, ""},      // two blocked tiles meet at the corner: no way through
      {{"..", "#."}, true, "(1,1)"},  // one of them open: the diagonal cuts the other
      {{".#", ".."}, true, "(1,1)"},
      {{"..", ".."}, true, "(1,1)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.map[0] + std::string("/") + r.map[1]);
    Path path = {{7, 7}};
    EXPECT_EQ(SearchTilePath(WalkGrid::FromRows(r.map), {0, 0}, {1, 1}, {}, path), r.found);
    if (r.found) {
      EXPECT_EQ(Show(path), r.path);
    }
  }
}

TEST(PathSearch, StartOnTheGoalGivesAnEmptyPath) {
  WalkGrid g = WalkGrid::FromRows({"...", "..."});
  Path path = {{0, 1}, {1, 1}};
  ASSERT_TRUE(SearchTilePath(g, {2, 1}, {2, 1}, {}, path));
  EXPECT_TRUE(path.empty());
}

TEST(PathSearch, JoiningCopiesTheRestOfTheFirstMatchingPath) {
  WalkGrid open = WalkGrid::FromRows({"........", "........", "........", "........"});
  // The first path passes (4,1) twice: its first visit counts. The second path also has (4,1) but comes
  // later in the list.
  Path first = {{0, 2}, {4, 1}, {5, 2}, {4, 1}, {6, 3}, {7, 3}};
  Path second = {{4, 1}, {7, 0}, {7, 3}};
  std::vector<const Path*> others = {&first, &second};
  Path path;
  ASSERT_TRUE(SearchTilePath(open, {4, 0}, {7, 3}, others, path));
  // From (4,0) the greedy way (5,1), (6,2), (7,3) touches no listed tile: nothing is joined.
  EXPECT_EQ(Show(path), "(5,1)(6,2)(7,3)");

  ASSERT_TRUE(SearchTilePath(open, {3, 0}, {7, 3}, others, path));
  // (3,0) -> (4,1): listed in the first path at its second node; the rest of that path follows.
  EXPECT_EQ(Show(path), "(4,1)(5,2)(4,1)(6,3)(7,3)");
}

}  // namespace
