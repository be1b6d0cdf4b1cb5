// The search behind the campaign report: what enemies watch from their posts and patrols, and the
// shortest route to a mission's goal that none of them sees.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/campaign/mission_report.h"
#include "content/campaign/unseen_route.h"

namespace {

using maprules::Cell;

// A 30 x 20 yard split by a wall at column 14 with one doorway at (14, 10); the player starts at (2, 10)
// in the west half. `creatures`, `waypoints` and `goal` are source lines.
content::MapSource Yard(const std::vector<std::string>& lines) {
  std::string text = "look city\ngrid\n";
  for (int r = 0; r < 20; ++r) {
    std::string row(30, '.');
    if (r == 0 || r == 19) row = std::string(30, '#');
    row[0] = row[29] = '#';
    row[14] = r == 10 ? 'D' : '#';
    text += row + "\n";
  }
  text += "end\nstart 2 10\n";
  for (const std::string& l : lines) text += l + "\n";
  text += "reward 100\nbriefing\nein test.\nend\n";
  content::MapSource m;
  std::vector<std::string> errors;
  EXPECT_TRUE(content::ParseMapSource("yard.txt", text, m, errors)) << (errors.empty() ? "" : errors[0]);
  return m;
}

maprules::UnseenRouteResult Search(const content::MapSource& m) {
  return maprules::FindUnseenRoute(maprules::GridWorld{m.grid}, content::LayoutOf(m));
}

struct KillCase {
  const char* name;
  std::vector<std::string> guards;   // creature and waypoint lines besides the target
  std::optional<double> unseen;      // the shortest route no enemy sees, in tiles
  std::optional<double> pastGuards;  // the shortest route no guard sees
  int dealWith;
};

// The target stands in the north-east, facing away. The nearest place to shoot it from is (17, 10), just
// through the doorway: 15 tiles from the start.
TEST(CampaignUnseenRoute, FindsTheShortestWayToAShotThatNoGuardSees) {
  const KillCase cases[] = {
      {"no guard: straight through the doorway", {}, 15.0, 15.0, 0},
      {"a guard watching the doorway must be dealt with", {"creature guard1 17 10 270 - stands"}, {}, {}, 1},
      {"a guard with his back to the doorway is passed",
       {"creature guard1 17 12 90 - stands"},
       15.0,
       15.0,
       0},
      {"two guards watching the doorway from both sides",
       {"creature guard1 17 6 225 - stands", "creature guard2 17 14 315 - stands"},
       {},
       {},
       2},
      // A patrol that walks up and down past the doorway sees it at some time, but it can be let by.
      {"a patrol past the doorway",
       {"creature terrorist1 16 2 180 south walks", "waypoint south 16 17 north",
        "waypoint north 16 2 south"},
       {},
       15.0,
       0},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"creature boss_knife 27 3 0 - stands", "goal kill_target",
                                      "zone 27 3 27 3"};
    lines.insert(lines.end(), c.guards.begin(), c.guards.end());
    content::MapSource m = Yard(lines);
    maprules::UnseenRouteResult r = Search(m);
    ASSERT_TRUE(r.hasGoalPlace);
    EXPECT_EQ(r.route.has_value(), c.unseen.has_value());
    if (r.route && c.unseen) {
      EXPECT_DOUBLE_EQ(r.route->tiles, *c.unseen);
    }
    ASSERT_EQ(r.routePastPosts.has_value(), c.pastGuards.has_value());
    if (r.routePastPosts) {
      EXPECT_DOUBLE_EQ(r.routePastPosts->tiles, *c.pastGuards);
      EXPECT_EQ(r.routePastPosts->cells.front(), (Cell{2, 10}));
      for (Cell k : r.routePastPosts->cells)
        EXPECT_NE(r.seenByPosts[m.grid.IndexOf(k)], maprules::kAllSamplesSeen);
    }
    EXPECT_EQ(r.guardsToDealWith, c.dealWith);
  }
}

TEST(CampaignUnseenRoute, ARescueRouteReachesTheHostageAndThenTheZone) {
  content::MapSource m = Yard({"creature hostage 27 10 0 - stands", "goal rescue_hostage", "zone 1 1 3 3"});
  maprules::UnseenRouteResult r = Search(m);
  ASSERT_TRUE(r.route.has_value());
  // 24 tiles to stand beside the hostage at (26, 10), 12 back to the doorway, 4 straight and 7 diagonal
  // steps into the zone's corner (3, 3).
  EXPECT_DOUBLE_EQ(r.route->tiles, 24 + 12 + 4 + 7 * 1.5);
  bool metHostage = false;
  for (Cell k : r.route->cells)
    metHostage =
        metHostage || maprules::Distance8(maprules::CellCentre(k), maprules::CellCentre({27, 10})) <= 32;
  EXPECT_TRUE(metHostage);
  EXPECT_TRUE((maprules::Zone{1, 1, 3, 3}).Contains(r.route->cells.back()));

  // A boss facing the hostage watches everything round it.
  content::MapSource guarded =
      Yard({"creature hostage 27 10 0 - stands", "creature boss_pistol 22 10 0 - stands",
            "goal rescue_hostage", "zone 1 1 3 3"});
  r = Search(guarded);
  EXPECT_FALSE(r.routePastPosts.has_value());
  EXPECT_EQ(r.guardsToDealWith, 1);
}

TEST(CampaignUnseenRoute, EliminateAllHasNoPlaceToReachPastTheEnemies) {
  maprules::UnseenRouteResult r = Search(Yard({"creature guard1 20 5 0 - stands", "goal eliminate_all"}));
  EXPECT_FALSE(r.hasGoalPlace);
  EXPECT_FALSE(r.route.has_value());
}

// A patrol looks from every place of its walk and, at every corner, along every heading of its turn.
TEST(CampaignUnseenRoute, PatrolPosesFollowTheWalkAndEveryTurn) {
  using maprules::Point;
  // from (16, 16) facing up: east to (336, 16), south to (336, 336), and from there back to the first point
  std::vector<maprules::Pose> poses = maprules::PatrolPoses({16, 16}, 0, {{336, 16}, {336, 336}}, 0);
  ASSERT_GE(poses.size(), 3u);
  EXPECT_EQ(poses.front().facing, 0);
  for (size_t i = 1; i < poses.size(); ++i) {
    const maprules::Pose &a = poses[i - 1], &b = poses[i];
    double moved = std::hypot(b.eye.x - a.eye.x, b.eye.y - a.eye.y);
    double turned = std::fabs(maprules::AngleDiff(a.facing, b.facing));
    EXPECT_TRUE((moved == 0 && turned <= maprules::kPatrolTurnStep + 1e-9) ||
                (turned < 1e-9 && moved <= maprules::kPatrolSampleStep + 1e-9))
        << "pose " << i << " moved " << moved << " and turned " << turned;
  }
  // east, south, back north to the first waypoint, and the turn into the walk south again
  EXPECT_DOUBLE_EQ(poses.back().eye.x, 336);
  EXPECT_DOUBLE_EQ(poses.back().eye.y, 16);
  EXPECT_NEAR(maprules::AngleDiff(poses.back().facing, 180), 0, 1e-9);
}

TEST(CampaignReport, LoadoutsFollowTheShopsPricesAndTheWishList) {
  using content::AffordableLoadout;
  using content::DescribeLoadout;
  // a new campaign: a pistol and one magazine, 20 left
  EXPECT_EQ(DescribeLoadout(AffordableLoadout(content::kStartMoney)), "knife, pistol + 1 magazine");
  EXPECT_EQ(DescribeLoadout(AffordableLoadout(499)), "knife, 1 tear gas");  // no pistol yet
  EXPECT_EQ(DescribeLoadout(AffordableLoadout(2150)), "knife, pistol + 3 magazines, machine gun + 1 belt");
  int spent = 0;
  std::vector<int> big = AffordableLoadout(100000);
  for (int i = 0; i < content::kWareCount; ++i) {
    EXPECT_LE(big[size_t(i)], content::kShopWares[i].maxHeld) << content::kShopWares[i].name;
    spent += big[size_t(i)] * content::kShopWares[i].price;
  }
  EXPECT_LE(spent, 100000);
}

}  // namespace
