// The campaign report: enemies, unseen routes and affordable loadouts per mission.
#include "content/campaign/mission_report.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "content/campaign/mission_list.h"
#include "content/common/pack.h"

namespace content {

// Indexed by WareIndex, so the row order must match that enum.
const Ware kShopWares[kWareCount] = {
    {"pistole", 500, 1},
    {"pistolenmunition (12 schuss)", 80, 20},
    {"schalld\xE4mpfer", 250, 1},
    {"maschinengewehr", 1200, 1},
    {"mg-munition (50 schuss)", 200, 20},
    {"scharfsch\xFCtzengewehr", 5000, 1},
    {"sniper-munition (3 schuss)", 750, 12},
    {"raketenwerfer", 4000, 1},
    {"rakete", 500, 5},
    {"tr\xE4nengasgranate", 350, 8},
};

namespace {

// Which weapon a ware of ammunition or an accessory needs; -1 for a weapon.
int NeededWeapon(int ware) {
  // Ammunition and the silencer map to the weapon they need; weapons and tear gas need nothing.
  switch (ware) {
    case WARE_PISTOL_AMMO:
    case WARE_SILENCER:
      return WARE_PISTOL;
    case WARE_MACHINE_GUN_AMMO:
      return WARE_MACHINE_GUN;
    case WARE_SNIPER_AMMO:
      return WARE_SNIPER_RIFLE;
    case WARE_ROCKET:
      return WARE_ROCKET_LAUNCHER;
    default:
      return -1;
  }
}

// The wishes in order; a ware that cannot be bought yet is passed over for the next one.
constexpr int kWishes[] = {
    WARE_PISTOL,       WARE_PISTOL_AMMO,      WARE_MACHINE_GUN,     WARE_MACHINE_GUN_AMMO,
    WARE_SILENCER,     WARE_PISTOL_AMMO,      WARE_TEAR_GAS,        WARE_MACHINE_GUN_AMMO,
    WARE_SNIPER_RIFLE, WARE_SNIPER_AMMO,      WARE_ROCKET_LAUNCHER, WARE_ROCKET,
    WARE_TEAR_GAS,     WARE_MACHINE_GUN_AMMO, WARE_SNIPER_AMMO,     WARE_ROCKET,
    WARE_PISTOL_AMMO,  WARE_TEAR_GAS,         WARE_ROCKET,          WARE_MACHINE_GUN_AMMO,
};

std::string Fixed1(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Returns the first waypoint with that name, or null, which ends a patrol chain in LayoutOf.
const MapWaypoint* FindWaypoint(const MapSource& m, const std::string& name) {
  for (const MapWaypoint& w : m.waypoints)
    if (w.name == name) return &w;
  return nullptr;
}

}  // namespace

// Makes one greedy pass over kWishes, buying one unit per wish. A skipped wish is not retried, but
// later, cheaper wishes can still be bought. With kStartMoney 600, the pistol (500) and one
// magazine (80) leave 20, which buys nothing more, giving "knife, pistol + 1 magazine".
std::vector<int> AffordableLoadout(int money) {
  std::vector<int> counts(kWareCount, 0);
  for (int ware : kWishes) {
    int needs = NeededWeapon(ware);
    if (needs >= 0 && counts[size_t(needs)] == 0) continue;
    if (kShopWares[ware].price > money || counts[size_t(ware)] >= kShopWares[ware].maxHeld) continue;
    money -= kShopWares[ware].price;
    counts[size_t(ware)] += 1;
  }
  return counts;
}

// Always starts with the knife. Each bought weapon lists its ammunition even at zero ("pistol + 0
// magazines"); ammunition for an unbought weapon is not shown.
std::string DescribeLoadout(const std::vector<int>& counts) {
  struct Part {
    int weapon, ammo;
    const char* name;
    const char* ammoName;
  };
  const Part parts[] = {{WARE_PISTOL, WARE_PISTOL_AMMO, "pistol", "magazine"},
                        {WARE_MACHINE_GUN, WARE_MACHINE_GUN_AMMO, "machine gun", "belt"},
                        {WARE_SNIPER_RIFLE, WARE_SNIPER_AMMO, "sniper rifle", "clip"},
                        {WARE_ROCKET_LAUNCHER, WARE_ROCKET, "rocket launcher", "rocket"}};
  std::string out = "knife";
  for (const Part& p : parts) {
    if (!counts[size_t(p.weapon)]) continue;
    int n = counts[size_t(p.ammo)];
    out += ", " + std::string(p.name) + " + " + std::to_string(n) + " " + p.ammoName + (n == 1 ? "" : "s");
    if (p.weapon == WARE_PISTOL && counts[WARE_SILENCER]) out += " + silencer";
  }
  if (int n = counts[WARE_TEAR_GAS]) out += ", " + std::to_string(n) + " tear gas";
  return out;
}

// The first hostage found is both the rescue point (only for the rescue goal) and what bosses
// face. Terrorists become watchers that walk their waypoints; every other non-hostage creature
// becomes a watcher at a fixed post.
maprules::MissionLayout LayoutOf(const MapSource& m) {
  using maprules::CellCentre;
  using maprules::Point;
  maprules::MissionLayout out;
  out.width = m.grid.width;
  out.height = m.grid.height;
  out.start = m.start;
  out.goal = m.goal;
  out.zone = m.zone;
  const MapCreature* hostage = nullptr;
  for (const MapCreature& c : m.creatures)
    if (c.kind == KIND_HOSTAGE && !hostage) hostage = &c;
  if (m.goal == GOAL_RESCUE_HOSTAGE && hostage) out.hostage = CellCentre(hostage->cell);
  for (const MapCreature& c : m.creatures) {
    // The kill target is the creature on the zone's top-left cell; if several stand there, the
    // last in the list wins.
    if (m.goal == GOAL_KILL_TARGET && c.cell == maprules::Cell{m.zone.left, m.zone.top})
      out.target = CellCentre(c.cell);
    if (c.kind == KIND_HOSTAGE) continue;
    maprules::Watcher w;
    Point eye = CellCentre(c.cell);
    bool boss = c.kind == KIND_BOSS_MG || c.kind == KIND_BOSS_PISTOL || c.kind == KIND_BOSS_KNIFE;
    if (c.kind == KIND_TERRORIST1 || c.kind == KIND_TERRORIST2) {
      // Follow the chain of waypoints until it ends or comes round to one walked already.
      std::vector<Point> walk;
      std::map<std::string, int> at;
      // loopsTo is the index in walk where the chain comes back round: A→B→C→B gives walk A, B, C
      // and loopsTo 1. It stays -1 when the chain ends, including at an unknown name.
      int loopsTo = -1;
      const MapWaypoint* p = c.waypoint.empty() ? nullptr : FindWaypoint(m, c.waypoint);
      while (p) {
        auto seen = at.find(p->name);
        if (seen != at.end()) {
          loopsTo = seen->second;
          break;
        }
        at[p->name] = int(walk.size());
        walk.push_back(CellCentre(p->cell));
        p = p->next.empty() ? nullptr : FindWaypoint(m, p->next);
      }
      w.poses = maprules::PatrolPoses(eye, c.facing, walk, loopsTo);
      // A chain that does not loop roams on from its last waypoint's cell, or from the creature's
      // own cell when it has no waypoint.
      if (loopsTo < 0) {
        w.roams = true;
        w.roamFrom = walk.empty() ? c.cell : maprules::CellOf(walk.back());
      }
    } else {
      double facing = c.facing;
      // Any hostage turns a boss toward the first hostage, whatever the goal.
      if (boss && hostage) facing = maprules::AngleTo(eye, CellCentre(hostage->cell));
      w.poses.push_back({eye, facing});
      w.post = c.cell;
      // The kill target is not counted, the knife boss does not shoot, and `comes` is false only
      // for a boss on a map without a hostage.
      w.counts = !(m.goal == GOAL_KILL_TARGET && c.cell == maprules::Cell{m.zone.left, m.zone.top});
      w.shoots = c.kind != KIND_BOSS_KNIFE;
      w.comes = !boss || hostage;
      w.holdsHostage = boss && hostage;
    }
    out.enemies.push_back(std::move(w));
  }
  return out;
}

// A list that cannot be read or parsed stops at once. A map that fails is reported and skipped so
// the remaining maps are still checked. The route search runs before PlanFights because the plan
// takes its result.
bool BuildMissionRows(const std::string& sources, std::vector<MissionRow>& rows,
                      std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  size_t before = errors.size();
  std::string listPath = (fs::path(sources) / "maplist.txt").string();
  std::vector<uint8_t> bytes;
  std::vector<MissionEntry> entries;
  if (!ReadFileBytes(listPath, bytes)) {
    errors.push_back(listPath + ":1: cannot read the mission list");
    return false;
  }
  // Returning on any list fault guarantees the maps\NAME.map shape the substr below needs:
  // "maps\a.map" (10 characters) gives a start of 5, a length of 1 and the stem "a".
  if (!ParseMissionList(listPath, std::string(bytes.begin(), bytes.end()), entries, errors)) return false;
  int money = kStartMoney;
  for (const MissionEntry& e : entries) {
    std::string stem = e.mapFile.substr(5, e.mapFile.size() - 9);  // maps\NAME.map
    std::string path = (fs::path(sources) / "maps" / (stem + ".txt")).string();
    std::vector<uint8_t> text;
    CompiledMap map;
    if (!ReadFileBytes(path, text)) {
      errors.push_back(path + ":1: cannot read the file");
      continue;
    }
    if (!CompileMapSource(path, std::string(text.begin(), text.end()), map, errors)) continue;
    const MapSource& m = map.source;
    MissionRow row;
    row.name = stem;
    row.goal = kGoalNames[m.goal];
    row.reward = m.reward;
    for (const MapCreature& c : m.creatures) {
      if (c.kind == KIND_HOSTAGE) continue;
      row.enemies += 1;
      if (c.kind == KIND_TERRORIST1 || c.kind == KIND_TERRORIST2)
        row.patrols += 1;
      else
        row.guards += 1;
    }
    const maprules::MissionLayout layout = LayoutOf(m);
    const maprules::UnseenRouteResult r = maprules::FindUnseenRoute(maprules::GridWorld{m.grid}, layout);
    row.hasGoalPlace = r.hasGoalPlace;
    if (r.route) row.unseenRoute = r.route->tiles;
    if (r.routePastPosts) row.routePastPosts = r.routePastPosts->tiles;
    row.guardsToDealWith = r.guardsToDealWith;
    const maprules::FightPlan plan = maprules::PlanFights(maprules::GridWorld{m.grid}, layout, r);
    row.planned = plan.found;
    row.difficulty = plan.difficulty;
    row.fights = plan.fights;
    row.openFights = plan.openFights;
    row.joiners = plan.joiners;
    row.patrolsInTheWay = plan.patrolsInTheWay;
    row.watchedShare = plan.watchedShare;
    // row.money is the campaign's money before this mission. A map that fails to compile adds no
    // reward to later rows.
    row.money = money;
    row.loadout = DescribeLoadout(AffordableLoadout(money));
    money += m.reward;
    rows.push_back(row);
  }
  return errors.size() == before;
}

// Writes a 17-column Markdown table numbered from 1; "-" marks a value that does not apply,
// because there is no fight plan or no goal place.
std::string FormatMissionTable(const std::vector<MissionRow>& rows) {
  std::string out =
      "| # | mission | goal | reward | difficulty | enemies | guards | patrols | fights | open fights | "
      "patrols "
      "in the way | watched | unseen route | past the guards | guards to deal with | money by then | what it "
      "buys |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  int n = 0;
  for (const MissionRow& r : rows) {
    // Without a goal place every guard must be dealt with; a negative count means the search gave
    // up past kMostGuardsTried.
    std::string dealWith = !r.hasGoalPlace ? "all"
                           : r.guardsToDealWith < 0
                               ? "more than " + std::to_string(maprules::kMostGuardsTried)
                               : std::to_string(r.guardsToDealWith);
    auto route = [&](const std::optional<double>& tiles) -> std::string {
      if (!r.hasGoalPlace) return "-";
      return tiles ? Fixed1(*tiles) + " tiles" : "none";
    };
    auto planned = [&](const std::string& v) -> std::string { return r.planned ? v : "-"; };
    std::string open = std::to_string(r.openFights);
    if (r.joiners) open += " (+" + std::to_string(r.joiners) + ")";
    std::string watched = "-";
    // The share is shown as a rounded percentage: 0.374 gives "37 %".
    if (r.planned && r.watchedShare) watched = std::to_string(int(std::lround(*r.watchedShare * 100))) + " %";
    out += "| " + std::to_string(++n) + " | " + r.name + " | " + r.goal + " | " + std::to_string(r.reward) +
           " | " + planned(std::to_string(r.difficulty)) + " | " + std::to_string(r.enemies) + " | " +
           std::to_string(r.guards) + " | " + std::to_string(r.patrols) + " | " +
           planned(std::to_string(r.fights)) + " | " + planned(open) + " | " +
           planned(r.hasGoalPlace ? std::to_string(r.patrolsInTheWay) : "-") + " | " + watched + " | " +
           route(r.unseenRoute) + " | " + route(r.routePastPosts) + " | " + dealWith + " | " +
           std::to_string(r.money) + " | " + r.loadout + " |\n";
  }
  return out;
}

// A row without a plan is reported, checked no further and not used as the base for the next row's
// rise.
std::vector<std::string> CampaignRiseFaults(const std::vector<MissionRow>& rows) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < rows.size(); ++i) {
    const MissionRow& r = rows[i];
    if (!r.planned) {
      faults.push_back(r.name + ": no order of dealing with the guards opens the goal");
      continue;
    }
    if (int(i) < kOpeners && r.openFights > 0)
      faults.push_back(r.name + ": open from the start, but has " + std::to_string(r.openFights) +
                       (r.openFights == 1 ? " open fight" : " open fights"));
    if (i == 0 || !rows[i - 1].planned) continue;
    // Each row is compared only with the row directly before it: difficulties 3 then 6 rise by 3,
    // more than kMostRise, and 5 then 4 is reported as "1 point easier".
    const int rise = r.difficulty - rows[i - 1].difficulty;
    if (rise < 0)
      faults.push_back(r.name + ": " + std::to_string(-rise) + (rise == -1 ? " point" : " points") +
                       " easier than " + rows[i - 1].name + " before it");
    if (rise > kMostRise)
      faults.push_back(r.name + ": " + std::to_string(rise) + " points harder than " + rows[i - 1].name +
                       " before it (at most " + std::to_string(kMostRise) + ")");
  }
  return faults;
}

// Draws in layers, each overwriting the last: terrain and watch state, goal tiles, the route past
// the posts, the unseen route, creatures, then the start.
std::string DrawWatch(const MapSource& m, const maprules::UnseenRouteResult& r) {
  const maprules::TileGrid& g = m.grid;
  std::vector<std::string> rows(size_t(g.height), std::string(size_t(g.width), '#'));
  for (int row = 0; row < g.height; ++row)
    for (int col = 0; col < g.width; ++col) {
      maprules::Cell c{col, row};
      char& ch = rows[size_t(row)][size_t(col)];
      if (!g.Walkable(c)) {
        ch = g.Transparent(c) ? '~' : '#';
        continue;
      }
      size_t i = g.IndexOf(c);
      // Only tiles seen in every sample count as watched; a tile seen only partly is drawn as '.'.
      bool byPost = r.seenByPosts[i] == maprules::kAllSamplesSeen,
           byAny = r.seen[i] == maprules::kAllSamplesSeen;
      ch = byPost ? 'o' : (byAny ? 'p' : '.');
      if (!r.goal.empty() && r.goal[i]) ch = byPost ? 'G' : (byAny ? 'P' : 'g');
    }
  if (r.routePastPosts)
    for (maprules::Cell c : r.routePastPosts->cells) rows[size_t(c.row)][size_t(c.col)] = '+';
  // Drawn after the route past the posts, so '+' is left only where the two routes differ.
  if (r.route)
    for (maprules::Cell c : r.route->cells) rows[size_t(c.row)][size_t(c.col)] = '*';
  for (const MapCreature& c : m.creatures)
    if (g.Inside(c.cell)) rows[size_t(c.cell.row)][size_t(c.cell.col)] = c.kind == KIND_HOSTAGE ? 'H' : 'E';
  if (g.Inside(m.start)) rows[size_t(m.start.row)][size_t(m.start.col)] = 'S';
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

}  // namespace content
