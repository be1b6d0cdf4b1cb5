// The pure map questions behind the campaign's checks: routes, the sight-line walk, the designator's aim
// and straight patrol walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/campaign/map_rules.h"

namespace {

using namespace maprules;

// A grid from rows of characters: '#' wall, '.' floor, 'W' window, '~' water, 'O' pillar.
TileGrid Grid(const std::vector<std::string>& rows) {
  TileGrid g;
  g.height = int(rows.size());
  g.width = int(rows[0].size());
  for (const std::string& r : rows)
    for (char c : r)
      g.tiles.push_back(uint8_t(c == '#' ? 4 : c == 'W' ? 6 : c == '~' ? 7 : c == 'O' ? 15 : 1));
  return g;
}

TEST(CampaignMapRules, DiagonalStepsCutOneCornerButNeverSqueezeBetweenTwo) {
  // (1,1) to (2,2): both tiles beside the step are walls, so it is closed; (3,1) to (4,2) has one free.
  TileGrid g = Grid({
      "######",
      "#.#...",
      "##.#..",
      "######",
  });
  EXPECT_FALSE(CanStep(g, {1, 1}, 1, 1));
  EXPECT_FALSE(RouteExists(g, {1, 1}, {2, 2}));
  EXPECT_TRUE(CanStep(g, {3, 1}, 1, 1));
  EXPECT_TRUE(RouteExists(g, {3, 1}, {5, 2}));
  EXPECT_FALSE(CanStep(g, {5, 1}, 1, 0)) << "steps off the grid are refused";
  std::vector<int> steps = RouteSteps(g, {3, 1});
  EXPECT_EQ(steps[g.IndexOf({5, 2})], 2);
  EXPECT_EQ(steps[g.IndexOf({2, 2})], -1);
  EXPECT_TRUE(RouteSteps(g, {0, 0})[g.IndexOf({0, 0})] == -1) << "a wall start reaches nothing";
}

TEST(CampaignMapRules, RouteIntoZone) {
  TileGrid g = Grid({
      "..#....",
      "..#....",
      "..#....",
  });
  EXPECT_FALSE(RouteIntoZone(g, {0, 0}, Zone{4, 0, 6, 2}));
  EXPECT_TRUE(RouteIntoZone(g, {0, 0}, Zone{1, 2, 5, 2}));
  g.tiles[g.IndexOf({2, 2})] = 1;
  EXPECT_TRUE(RouteIntoZone(g, {0, 0}, Zone{4, 0, 6, 2}));
}

TEST(CampaignMapRules, SightLineTestsEverySixteenthPointAndReportsTheBlock) {
  TileGrid g = Grid({
      "......",
      "...#..",
      "......",
  });
  // 15 pixels: only the start tile is tested, so a wall at the end is not seen
  EXPECT_TRUE(SightLine(g, {80, 48}, {95, 48}, TILE_TRANSPARENT));
  Point hit;
  ASSERT_FALSE(SightLine(g, {16, 48}, {176, 48}, TILE_TRANSPARENT, &hit));
  EXPECT_EQ(hit.x, 96);  // the first tested point inside the wall tile (3, 1)
  EXPECT_EQ(hit.y, 48);
  EXPECT_FALSE(SightLine(g, {16, 16}, {16, -40}, TILE_TRANSPARENT))
      << "a line that leaves the map is blocked";
  EXPECT_FALSE(SightLine(g, {112, 48}, {16, 16}, TILE_TRANSPARENT)) << "a viewer inside a wall sees nothing";
  TileGrid glass = Grid({"..W~.."});
  EXPECT_TRUE(SightLine(glass, {16, 16}, {176, 16}, TILE_TRANSPARENT))
      << "windows and water are seen through";
}

TEST(CampaignMapRules, AimPointStopsAtTheFirstBlockOrRuns750Pixels) {
  std::vector<std::string> rows(40, std::string(40, '.'));
  rows[10][20] = '#';
  TileGrid g = Grid(rows);
  Point from = CellCentre({20, 30});
  Point a = AimPoint(g, from, 0);
  EXPECT_EQ(CellOf(a).col, 20);
  EXPECT_EQ(CellOf(a).row, 10);
  Point far = AimPoint(g, CellCentre({0, 30}), 90);  // along row 30: nothing in the way for 750 pixels
  EXPECT_NEAR(far.x, 16 + 750, 0.01);
  EXPECT_NEAR(far.y, 30 * 32 + 16, 0.01);
}

TEST(CampaignMapRules, ZoneAimNeedsAStandableTileWithinReach) {
  std::vector<std::string> rows(40, std::string(60, '.'));
  for (int r = 18; r <= 21; ++r)
    for (int c = 40; c <= 43; ++c) rows[size_t(r)][size_t(c)] = '#';  // a building to bomb
  TileGrid g = Grid(rows);
  Zone z{40, 18, 43, 21};
  auto westOfTheZone = [](Cell c) { return c.col >= 20 && c.col < 30; };
  auto witness = FindZoneAim(g, z, westOfTheZone);
  ASSERT_TRUE(witness.has_value());
  EXPECT_TRUE(z.Contains(CellOf(witness->aim)));
  EXPECT_TRUE(westOfTheZone(witness->stand));
  // Standing only in the far corner, the zone lies beyond the 750-pixel aim.
  EXPECT_FALSE(FindZoneAim(g, z, [](Cell c) { return c.col == 0 && c.row == 0; }).has_value())
      << "the zone is about 1260 pixels away";
  // A wall of pillars between the player and the zone hides it.
  for (int r = 0; r < 40; ++r) g.tiles[g.IndexOf({32, r})] = 15;
  EXPECT_FALSE(FindZoneAim(g, z, westOfTheZone).has_value());
}

TEST(CampaignMapRules, DesignatorHeadingsAreMultiplesOfFourAndAHalfFrom180) {
  std::vector<int> h = DesignatorHeadings();
  ASSERT_EQ(h.size(), 80u);
  EXPECT_EQ(h[0], 180);
  EXPECT_EQ(h[1], 185);  // 184.5 rounds up
  EXPECT_EQ(h[40], 0);
  EXPECT_EQ(h[20], 270);
}

TEST(CampaignMapRules, StraightWalkKeepsTheProbesOnWalkableTiles) {
  TileGrid g = Grid({
      "##########",
      "#........#",
      "#....O...#",
      "#........#",
      "##########",
  });
  EXPECT_TRUE(StraightWalkClear(g, CellCentre({1, 1}), CellCentre({8, 1})));
  EXPECT_FALSE(StraightWalkClear(g, CellCentre({1, 2}), CellCentre({8, 2}))) << "the pillar is in the way";
  EXPECT_FALSE(StraightWalkClear(g, CellCentre({1, 1}), CellCentre({8, 3})))
      << "the diagonal brushes the pillar";
  // A probe 8 pixels out stays on its tile at the centre; 17 pixels out it reaches the wall.
  EXPECT_TRUE(StraightWalkClear(g, CellCentre({1, 1}), CellCentre({1, 3}), 8));
  EXPECT_FALSE(StraightWalkClear(g, CellCentre({1, 1}), CellCentre({1, 3}), 17));
}

TEST(CampaignMapRules, CreatureSeesWithinItsConeRangeAndSight) {
  std::vector<std::string> rows(30, std::string(30, '.'));
  rows[15][10] = '#';
  TileGrid g = Grid(rows);
  Point eye = CellCentre({5, 5});
  EXPECT_TRUE(CreatureSees(g, eye, 90, CellCentre({15, 5})));
  EXPECT_FALSE(CreatureSees(g, eye, 270, CellCentre({15, 5}))) << "behind it";
  EXPECT_TRUE(CreatureSees(g, eye, 90, CellCentre({10, 10}))) << "45 degrees off, inside the 60 of the cone";
  EXPECT_FALSE(CreatureSees(g, eye, 90, CellCentre({6, 15}))) << "outside the cone";
  EXPECT_TRUE(CreatureSees(g, eye, 90, CellCentre({17, 5}))) << "384 pixels";
  EXPECT_FALSE(CreatureSees(g, eye, 90, CellCentre({18, 5}))) << "416 pixels";
  // Diagonals count 1.5: 9 tiles right and 9 down are 432 pixels of eight-direction distance.
  EXPECT_FALSE(CreatureSees(g, eye, 135, CellCentre({14, 14})));
  EXPECT_TRUE(CreatureSees(g, eye, 135, CellCentre({13, 13})));
  EXPECT_FALSE(CreatureSees(g, CellCentre({10, 20}), 0, CellCentre({10, 12}))) << "the wall at (10, 15)";
}

TEST(CampaignMapRules, TileFlagsMatchTheTileSets) {
  EXPECT_EQ(TileTypeByName("window"), 6);
  EXPECT_EQ(TileTypeByName("lava"), -1);
  TileGrid g = Grid({"..", ".."});
  g.tiles[0] = 200;
  EXPECT_EQ(g.Flags({0, 0}), 0u) << "a byte beyond the table has no flags";
  EXPECT_EQ(g.Flags({-1, 0}), TILE_SOLID) << "outside the grid only solid";
  EXPECT_EQ(kTileTypes[10].flags, TILE_WALKABLE | TILE_TRANSPARENT | TILE_RUBBLE);
}

}  // namespace
