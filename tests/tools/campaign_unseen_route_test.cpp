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

maprules::FightPlan Plan(const content::MapSource& m) {
  maprules::GridWorld world{m.grid};
  maprules::MissionLayout layout = content::LayoutOf(m);
  return maprules::PlanFights(world, layout, maprules::FindUnseenRoute(world, layout));
}

struct KillCase {
  const char* name;
  std::vector<std::string> guards;   // creature and waypoint lines besides the target
  std::optional<double> unseen;      // the shortest route no enemy sees, in tiles
  std::optional<double> pastGuards;  // the shortest route no guard sees
  int dealWith;
  // the fight plan
  int fights, openFights, joiners, patrolsInTheWay, difficulty;
};

// The target, a boss with a knife, stands in the north-east, facing away. The nearest place to shoot it
// from is (17, 10), just through the doorway: 15 tiles from the start.
TEST(CampaignUnseenRoute, FindsTheShortestWayToAShotThatNoGuardSees) {
  const KillCase cases[] = {
      {"no guard: straight through the doorway", {}, 15.0, 15.0, 0, 1, 0, 0, 0, 1},
      // Every place to shoot him from is in his view: an open fight (3), then the target (1).
      {"a guard watching the doorway must be dealt with",
       {"creature guard1 17 10 270 - stands"},
       {},
       {},
       1,
       2,
       1,
       0,
       0,
       4},
      // He is no fight, but one more enemy on the map (half a point, rounded down).
      {"a guard with his back to the doorway is passed",
       {"creature guard1 17 12 90 - stands"},
       15.0,
       15.0,
       0,
       1,
       0,
       0,
       0,
       1},
      // The first fight brings the other guard (3 + 1); the second is fought alone (3).
      {"two guards watching the doorway from both sides",
       {"creature guard1 17 6 225 - stands", "creature guard2 17 14 315 - stands"},
       {},
       {},
       2,
       3,
       2,
       1,
       0,
       8},
      // A patrol that walks up and down past the doorway sees it at some time, but it can be let by.
      {"a patrol past the doorway",
       {"creature terrorist1 16 2 180 south walks", "waypoint south 16 17 north",
        "waypoint north 16 2 south"},
       {},
       15.0,
       0,
       1,
       0,
       0,
       1,
       2},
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
    maprules::FightPlan plan = Plan(m);
    ASSERT_TRUE(plan.found);
    EXPECT_EQ(plan.fights, c.fights);
    EXPECT_EQ(plan.openFights, c.openFights);
    EXPECT_EQ(plan.joiners, c.joiners);
    EXPECT_EQ(plan.patrolsInTheWay, c.patrolsInTheWay);
    EXPECT_EQ(plan.difficulty, c.difficulty);
    EXPECT_EQ(plan.order.back(), 0u) << "the target comes last";
    // Here the unseen route, where there is one, is the plain shortest walk; otherwise that walk is
    // watched somewhere.
    ASSERT_TRUE(plan.watchedShare.has_value());
    EXPECT_EQ(*plan.watchedShare > 0, !c.unseen.has_value());
  }
}

// The noise of an open fight brings every enemy still about within 400 pixels of eight-direction distance.
TEST(CampaignUnseenRoute, AnOpenFightBringsTheEnemiesWithinEarshot) {
  struct Case {
    const char* listener;
    int joiners;
    int difficulty;
  };
  const Case cases[] = {
      {"creature guard2 27 15 90 - stands", 1, 5},  // 10 tiles across and 5 down: 320 + 160 / 2 = 400
      {"creature guard2 27 16 90 - stands", 0, 4},  // 6 down: 416
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listener);
    maprules::FightPlan plan =
        Plan(Yard({"creature boss_knife 27 3 0 - stands", "goal kill_target", "zone 27 3 27 3",
                   "creature guard1 17 10 270 - stands", c.listener}));
    ASSERT_TRUE(plan.found);
    EXPECT_EQ(plan.order, (std::vector<size_t>{1, 0})) << "the guard at the doorway, then the target";
    EXPECT_EQ(plan.openFights, 1);
    EXPECT_EQ(plan.joiners, c.joiners);
    EXPECT_EQ(plan.difficulty, c.difficulty);
  }
}

// Every bullet of the pistol hits up to 240 pixels away: 7 tiles across and 2 down is a sure shot, 7 and 3
// (243.7 pixels) is not, nor is 8 straight; a wall in between is never one.
TEST(CampaignUnseenRoute, SureShotPlacesEndAt240Pixels) {
  content::MapSource m = Yard({"goal eliminate_all", "creature guard1 20 5 0 - stands"});
  maprules::GridWorld world{m.grid};
  const maprules::Point eye = maprules::CellCentre({20, 10});
  std::vector<uint8_t> places = maprules::ShootingPlaces(world, m.grid.width, m.grid.height, eye);
  auto at = [&](int col, int row) { return places[m.grid.IndexOf({col, row})] != 0; };
  EXPECT_TRUE(at(27, 10));
  EXPECT_FALSE(at(28, 10));
  EXPECT_TRUE(at(27, 12));
  EXPECT_FALSE(at(27, 13));
  EXPECT_TRUE(at(20, 17));
  EXPECT_FALSE(at(20, 18));
  EXPECT_TRUE(at(13, 10)) << "through the doorway";
  EXPECT_FALSE(at(13, 8)) << "behind the wall";
}

// eliminate_all: the patrols are taken one by one as they walk past, before the guards, so they do not
// come to a guard's open fight; every enemy is a fight.
TEST(CampaignUnseenRoute, EliminateAllTakesThePatrolsFirst) {
  maprules::FightPlan plan = Plan(
      Yard({"goal eliminate_all", "creature guard1 17 10 270 - stands",
            "creature terrorist1 20 4 90 east walks", "waypoint east 26 4 west", "waypoint west 20 4 east"}));
  ASSERT_TRUE(plan.found);
  EXPECT_EQ(plan.order, (std::vector<size_t>{1, 0}));
  EXPECT_EQ(plan.open, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(plan.joiners, 0);
  EXPECT_EQ(plan.difficulty, 1 + 3);
  EXPECT_FALSE(plan.route.has_value());
  EXPECT_FALSE(plan.watchedShare.has_value());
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
  // It is taken from behind, through the doorway: a surprise, but one that costs 5, as one slip loses
  // the hostage.
  maprules::FightPlan plan = Plan(guarded);
  ASSERT_TRUE(plan.found);
  EXPECT_EQ(plan.order, (std::vector<size_t>{0}));
  EXPECT_EQ(plan.openFights, 0);
  EXPECT_EQ(plan.difficulty, 5);
  ASSERT_TRUE(plan.route.has_value());
  EXPECT_TRUE((maprules::Zone{1, 1, 3, 3}).Contains(plan.route->cells.back()));

  // Facing the doorway over the hostage's head, he can only be fought in the open, and the hostage would
  // not live through that: no plan.
  plan = Plan(Yard({"creature hostage 18 10 0 - stands", "creature boss_pistol 24 10 0 - stands",
                    "goal rescue_hostage", "zone 1 1 3 3"}));
  EXPECT_FALSE(plan.found);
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

// The campaign rises: never easier than the mission before, at most two points harder, and the three
// missions open from the start have no open fight.
TEST(CampaignReport, TheCampaignRisesALittleAtATime) {
  auto rows = [](std::vector<int> difficulty, int openOpener = -1) {
    std::vector<content::MissionRow> out;
    for (size_t i = 0; i < difficulty.size(); ++i) {
      content::MissionRow r;
      r.name = "m" + std::to_string(i + 1);
      r.planned = difficulty[i] >= 0;
      r.difficulty = difficulty[i];
      r.openFights = int(i) == openOpener ? 1 : 0;
      out.push_back(r);
    }
    return out;
  };
  using content::CampaignRiseFaults;
  using Faults = std::vector<std::string>;
  EXPECT_EQ(CampaignRiseFaults(rows({3, 3, 5, 7, 7, 9})), Faults{});
  EXPECT_EQ(CampaignRiseFaults(rows({3, 6})), Faults{"m2: 3 points harder than m1 before it (at most 2)"});
  EXPECT_EQ(CampaignRiseFaults(rows({5, 4})), Faults{"m2: 1 point easier than m1 before it"});
  EXPECT_EQ(CampaignRiseFaults(rows({3, 3, 5, 7}, 2)),
            Faults{"m3: open from the start, but has 1 open fight"});
  EXPECT_EQ(CampaignRiseFaults(rows({3, 3, 5, 7}, 3)), Faults{}) << "the fourth may have one";
  EXPECT_EQ(CampaignRiseFaults(rows({3, -1, 9})),
            Faults{"m2: no order of dealing with the guards opens the goal"});
}

}  // namespace
