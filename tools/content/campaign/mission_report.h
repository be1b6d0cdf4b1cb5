// The campaign at a glance: for each mission in the order the world map opens them, its difficulty (the
// fight plan of a careful player), its enemies, the shortest route to its goal that no enemy sees (if
// there is one) and what the campaign can afford by then.
// `quarzel-content --missions` prints it as the table of content/README.md; `--watch NAME` draws one map
// with what its enemies watch.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/campaign/map_source.h"
#include "content/campaign/unseen_route.h"

namespace content {

// The shop's wares with their prices and the most the player may hold, in the shop's order. The game
// keeps the same table (ItemTable); the content check holds the two equal.
struct Ware {
  const char* name;  // Windows-1252, as the shop shows it
  int price;
  int maxHeld;
};
constexpr int kWareCount = 10;
extern const Ware kShopWares[kWareCount];
enum WareIndex {
  WARE_PISTOL = 0,
  WARE_PISTOL_AMMO = 1,
  WARE_SILENCER = 2,
  WARE_MACHINE_GUN = 3,
  WARE_MACHINE_GUN_AMMO = 4,
  WARE_SNIPER_RIFLE = 5,
  WARE_SNIPER_AMMO = 6,
  WARE_ROCKET_LAUNCHER = 7,
  WARE_ROCKET = 8,
  WARE_TEAR_GAS = 9,
};

// A new campaign: this much money, the knife and the tear-gas grenades (without a grenade in stock).
constexpr int kStartMoney = 600;

// What `money` buys in the campaign's usual order of wishes: a weapon first, then a magazine for it, the
// silencer, the next weapon, more ammunition. The count of each ware bought.
std::vector<int> AffordableLoadout(int money);
// "pistol + 1 magazine, silencer, 1 tear gas" and the like.
std::string DescribeLoadout(const std::vector<int>& counts);

// A mission's source as the unseen-route search sees it: start, goal, and each enemy's post or walk.
maprules::MissionLayout LayoutOf(const MapSource& m);

struct MissionRow {
  std::string name;  // file stem
  std::string goal;  // the goal keyword
  int reward = 0;
  int enemies = 0;  // everyone but the hostage
  int guards = 0;   // guards and bosses: they hold their place
  int patrols = 0;  // terrorists: they walk
  bool hasGoalPlace = false;
  std::optional<double> unseenRoute;     // tiles; seen by no enemy from its post or its patrol
  std::optional<double> routePastPosts;  // tiles; seen by no guard or boss (patrols let walk by)
  int guardsToDealWith = 0;              // see UnseenRouteResult
  // The fight plan (see maprules::FightPlan); `planned` false when there is none.
  bool planned = false;
  int difficulty = 0;
  int fights = 0;
  int openFights = 0;
  int joiners = 0;
  int patrolsInTheWay = 0;
  std::optional<double> watchedShare;
  int money = 0;  // before the mission, every earlier one won, nothing spent
  std::string loadout;
};

// A new campaign opens this many missions, the cheapest; each ended mission opens the next.
constexpr int kOpeners = 3;
// Each mission is at most this many points harder than the one before, and never easier.
constexpr int kMostRise = 2;

// How the campaign fails to rise gently: a mission without a fight plan, one that is easier than the one
// before or more than kMostRise points harder, an opener with an open fight. "NAME: reason" each.
std::vector<std::string> CampaignRiseFaults(const std::vector<MissionRow>& rows);

// One row per mission of the list, in its order; false with "file:line: reason" errors when a map or the
// list does not compile.
bool BuildMissionRows(const std::string& sources, std::vector<MissionRow>& rows,
                      std::vector<std::string>& errors);
std::string FormatMissionTable(const std::vector<MissionRow>& rows);

// The map with what its enemies watch, one character a tile: '#' blocked, '~' not walkable but seen
// through, '.' walkable and not watched, 'o' watched by a guard or boss, 'p' watched by a patrol only,
// 'g', 'P', 'G' a goal tile not watched, watched by a patrol only, watched by a guard or boss, '*' the
// shortest unseen route, '+' the shortest route past the guards (where it differs), 'E' an enemy, 'H' the
// hostage, 'S' the player start.
std::string DrawWatch(const MapSource& m, const maprules::UnseenRouteResult& r);

}  // namespace content
