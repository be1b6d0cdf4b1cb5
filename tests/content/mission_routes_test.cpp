// Beyond the three gentle openers, every mission of the pack makes the player deal with a guard on the way
// to its goal: loaded by the game, with the game's own sight test, sight line and walking rule, no route
// reaches the goal unseen by the guards and bosses (patrols can be let by, a guard cannot), nor one unseen
// by every enemy. The openers, open from the start to a player with a pistol and a knife, may leave a
// careful player a way past their guards. The campaign report of the content tool, which works from the
// sources with the same sight line and angles (the shared world rules) and its own model of the sight
// test and walking rule, must agree, fight plan and difficulty included; and by that difficulty the
// campaign rises a little at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "content/campaign/mission_report.h"
#include "content/campaign/unseen_route.h"
#include "content/common/pack.h"
#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/path_search.h"
#include "entities/player.h"
#include "fixtures/fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "weapons/weapon.h"

namespace {

using maprules::Cell;
using maprules::Point;

Vec2 ToVec(Point p) {
  return Vec2(float(p.x), float(p.y));
}

// The running Level as the search's World: walking by the creatures' path-search grid, sight lines and
// views by the game's own queries on the creature that looks.
struct LevelWorld {
  Level& level;
  WalkGrid grid;
  std::vector<AiCreature*> eyes;  // the creature of each watcher

  explicit LevelWorld(Level& l) : level(l), grid(l.columns, l.rows) {
    for (int32_t r = 0; r < l.rows; ++r)
      for (int32_t c = 0; c < l.columns; ++c)
        grid.Set(TilePos(c, r), (l.TileFlagsAt(TilePos(c, r)) & TILE_WALKABLE) != 0);
  }
  bool Walkable(Cell c) const { return grid.Walkable(TilePos(c.col, c.row)); }
  bool CanStep(Cell from, int dc, int dr) const { return grid.Passable(TilePos(from.col, from.row), dc, dr); }
  bool Clear(Point from, Point to, Point* blocked) const {
    Vec2 at;
    if (level.LineOfSight(ToVec(from), ToVec(to), TILE_TRANSPARENT, &at)) return true;
    if (blocked) *blocked = {at.x, at.y};
    return false;
  }
  bool Sees(size_t enemy, const maprules::Pose& pose, Point p) const {
    AiCreature& c = *eyes[enemy];
    c.position = ToVec(pose.eye);
    c.angle = float(pose.facing >= 0 ? pose.facing : AngleTo(c.position, ToVec(p)));
    return c.CanSee(ToVec(p)) != 0;
  }
};

bool IsGuard(int32_t kind) {
  return kind == KIND_GUARD1 || kind == KIND_GUARD2 || kind == KIND_BOSS_MG || kind == KIND_BOSS_PISTOL ||
         kind == KIND_BOSS_KNIFE;
}

// The loaded mission as the search sees it, read from the Level: where the player starts, what the goal
// asks, where each creature stands or walks.
maprules::MissionLayout LayoutOfLevel(Level& l, LevelWorld& world) {
  maprules::MissionLayout m;
  m.width = l.columns;
  m.height = l.rows;
  TilePos start = l.player->Tile();
  m.start = {start.x, start.y};
  m.goal = l.mission.goal;
  m.zone = {l.mission.zoneLeft, l.mission.zoneTop, l.mission.zoneRight, l.mission.zoneBottom};
  Creature* hostage = nullptr;
  for (const auto& c : l.creatures)
    if (c->KindTag() == KIND_HOSTAGE) hostage = c.get();
  if (l.target && m.goal == GOAL_KILL_TARGET) m.target = Point{l.target->position.x, l.target->position.y};
  if (l.target && m.goal == GOAL_RESCUE_HOSTAGE)
    m.hostage = Point{l.target->position.x, l.target->position.y};
  for (const auto& c : l.creatures) {
    if (c->KindTag() == KIND_HOSTAGE) continue;
    maprules::Watcher w;
    Point eye{c->position.x, c->position.y};
    if (IsGuard(c->KindTag())) {
      bool boss = c->KindTag() != KIND_GUARD1 && c->KindTag() != KIND_GUARD2;
      // A boss turns to its hostage at once and keeps facing it.
      double facing = boss && hostage ? AngleTo(c->position, hostage->position) : c->angle;
      w.poses.push_back({eye, facing});
      TilePos t = c->Tile();
      w.post = {t.x, t.y};
      w.counts = !(m.goal == GOAL_KILL_TARGET && c.get() == l.target);
      w.shoots = c->KindTag() != KIND_BOSS_KNIFE;
      w.comes = !boss || hostage;
      w.holdsHostage = boss && hostage;
    } else {
      std::vector<Point> walk;
      std::vector<Waypoint*> seen;
      int loopsTo = -1;
      for (Waypoint* p = c->waypoint; p; p = l.FindWaypoint(p->nextName)) {
        auto again = std::find(seen.begin(), seen.end(), p);
        if (again != seen.end()) {
          loopsTo = int(again - seen.begin());
          break;
        }
        seen.push_back(p);
        walk.push_back({p->position.x, p->position.y});
      }
      w.poses = maprules::PatrolPoses(eye, c->angle, walk, loopsTo);
      if (loopsTo < 0) {
        w.roams = true;
        TilePos from = walk.empty() ? c->Tile() : TileOf(seen.back()->position);
        w.roamFrom = {from.x, from.y};
      }
    }
    world.eyes.push_back(c.get());
    m.enemies.push_back(std::move(w));
  }
  return m;
}

class MissionRoutes : public PackTest {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    if (IsSkipped()) return;
    game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  }
};

// The report takes a while to make, so one test holds all that needs it.
TEST_F(MissionRoutes, EveryGoalBeyondTheOpenersIsGuardedTheCampaignRisesAndTheReportAgrees) {
  std::vector<content::MissionRow> rows;
  std::vector<std::string> errors;
  ASSERT_TRUE(content::BuildMissionRows(QUARZEL_CONTENT_DIR, rows, errors))
      << (errors.empty() ? "" : errors[0]);
  // By the report's difficulty no mission is easier than the one before or more than a little harder, and
  // the openers have no open fight.
  for (const std::string& fault : content::CampaignRiseFaults(rows)) ADD_FAILURE() << fault;

  std::vector<uint8_t> list;
  ASSERT_TRUE(files::ReadAll("menu\\maplist.dat", list));
  std::istringstream in(std::string(list.begin(), list.end()));
  std::string file, name;
  int x = 0, y = 0;
  size_t n = 0;
  for (; in >> file >> name >> x >> y; ++n) {
    SCOPED_TRACE(file);
    ASSERT_LT(n, rows.size());
    game->level = std::make_unique<Level>();
    Level& l = *game->level;
    ASSERT_TRUE(l.Load(file.c_str()));
    LevelWorld world(l);
    maprules::MissionLayout layout = LayoutOfLevel(l, world);
    maprules::UnseenRouteResult r = maprules::FindUnseenRoute(world, layout);
    const content::MissionRow& row = rows[n];
    EXPECT_EQ(file, "maps\\" + row.name + ".map");
    EXPECT_EQ(r.hasGoalPlace, l.mission.goal != GOAL_ELIMINATE_ALL);
    EXPECT_EQ(r.hasGoalPlace, row.hasGoalPlace);
    const maprules::FightPlan plan = maprules::PlanFights(world, layout, r);
    EXPECT_EQ(row.planned, plan.found);
    EXPECT_EQ(row.difficulty, plan.difficulty);
    EXPECT_EQ(row.fights, plan.fights);
    EXPECT_EQ(row.openFights, plan.openFights);
    EXPECT_EQ(row.joiners, plan.joiners);
    EXPECT_EQ(row.patrolsInTheWay, plan.patrolsInTheWay);
    if (!r.hasGoalPlace) continue;  // every enemy is the goal
    if (int(n) >= content::kOpeners) {
      EXPECT_FALSE(r.route.has_value())
          << "a route of " << r.route->tiles << " tiles passes every enemy unseen";
      EXPECT_FALSE(r.routePastPosts.has_value())
          << "a route of " << r.routePastPosts->tiles << " tiles passes every guard unseen";
      EXPECT_GE(r.guardsToDealWith, 1);
    }
    EXPECT_EQ(row.unseenRoute.has_value(), r.route.has_value());
    EXPECT_EQ(row.routePastPosts.has_value(), r.routePastPosts.has_value());
    EXPECT_EQ(row.guardsToDealWith, r.guardsToDealWith);
  }
  EXPECT_EQ(n, rows.size());
  // content/README.md shows the table as the tool prints it
  std::vector<uint8_t> readme;
  ASSERT_TRUE(content::ReadFileBytes(std::string(QUARZEL_CONTENT_DIR) + "/README.md", readme));
  EXPECT_NE(std::string(readme.begin(), readme.end()).find(content::FormatMissionTable(rows)),
            std::string::npos)
      << "content/README.md's table of missions is out of date; put in what `quarzel-content --missions` "
         "prints";
}

// The report prices the campaign's loadouts with its own copy of the shop and of a new campaign.
TEST_F(MissionRoutes, TheReportKnowsTheShopAndTheNewCampaign) {
  ASSERT_EQ(kShopItems, content::kWareCount);
  for (int i = 0; i < kShopItems; ++i) {
    EXPECT_STREQ(ItemTable[i].name, content::kShopWares[i].name);
    EXPECT_EQ(ItemTable[i].price, content::kShopWares[i].price) << ItemTable[i].name;
    EXPECT_EQ(ItemTable[i].maxHeld, content::kShopWares[i].maxHeld) << ItemTable[i].name;
  }
  EXPECT_EQ(ItemTable[content::WARE_PISTOL].slotOrBits, SLOT_PISTOL);
  EXPECT_EQ(ItemTable[content::WARE_MACHINE_GUN].slotOrBits, SLOT_MACHINE_GUN);
  EXPECT_EQ(ItemTable[content::WARE_SNIPER_RIFLE].slotOrBits, SLOT_SNIPER_RIFLE);
  EXPECT_EQ(ItemTable[content::WARE_ROCKET_LAUNCHER].slotOrBits, SLOT_ROCKET_LAUNCHER);
  app::ResetCampaign();
  EXPECT_EQ(game->campaign.money, content::kStartMoney);
  EXPECT_EQ(game->campaign.owned[SLOT_KNIFE], 1);
  EXPECT_EQ(game->campaign.owned[SLOT_GRENADES], 1);
  EXPECT_EQ(game->campaign.ammo[SLOT_GRENADES].rounds, 0);
}

}  // namespace
