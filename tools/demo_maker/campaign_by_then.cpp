/*
 * Reads the campaign's mission list, orders it by reward and works out what a player holds before
 * a given mission. CampaignMissions yields the list whose indexes MoneyBefore and BuyLoadout take.
 * BuyLoadout spends that money on a comma-separated shopping list, and LoadoutCost prices a record
 * back at the shop's prices.
 */
#include "campaign_by_then.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/app.h"
#include "frontend/world_map_screen.h"
#include "level/level.h"
#include "platform/files.h"
#include "weapons/weapon.h"

namespace demomaker {

std::vector<MissionEntry> CampaignMissions() {
  std::vector<uint8_t> text;
  std::vector<MapEntry> entries;
  std::vector<MissionEntry> out;
  if (!files::ReadAll("menu\\maplist.dat", text)) return out;
  WorldMapScreen::ParseList(text, entries);
  for (const MapEntry& e : entries) {
    MissionInfo info;
    // Entries whose mission info cannot be read are dropped, so indexes count only readable
    // missions.
    if (!ReadMissionInfo(e.mapFile, info)) continue;
    MissionEntry m;
    m.mapFile = e.mapFile;
    // "maps\hafentor.map" gives "hafentor.map", then dropping four characters gives "hafentor";
    // with no backslash, npos + 1 wraps to 0 and the whole file name is kept.
    std::string name = m.mapFile.substr(m.mapFile.find_last_of('\\') + 1);
    m.name = name.substr(0, name.size() - 4);
    m.reward = info.reward;
    out.push_back(m);
  }
  // The world map's order: by reward, the list's order among equals.
  std::stable_sort(out.begin(), out.end(),
                   [](const MissionEntry& a, const MissionEntry& b) { return a.reward < b.reward; });
  return out;
}

int32_t MoneyBefore(const std::vector<MissionEntry>& missions, size_t index) {
  int32_t money = 600;
  // Rewards 100 and 250 with index 2 give 600 + 100 + 250 = 950.
  for (size_t i = 0; i < index && i < missions.size(); ++i) money += missions[i].reward;
  return money;
}

namespace {

struct Item {
  const char* word;
  int table;  // index into ItemTable
};
constexpr Item kItems[] = {{"pistol", 0}, {"pmag", 1}, {"silencer", 2}, {"mg", 3},     {"mgmag", 4},
                           {"sniper", 5}, {"smag", 6}, {"rockets", 7},  {"rocket", 8}, {"gas", 9}};

}  // namespace

bool BuyLoadout(const std::string& purchases, int32_t money, size_t index, size_t missionCount,
                CampaignRecord& out, std::string& error) {
  CampaignRecord c{};
  for (uint8_t& s : c.missionStatus) s = MISSION_LOCKED;
  for (size_t i = 0; i < missionCount && i < size_t(kMissionCount); ++i)
    c.missionStatus[i] = i < index ? MISSION_DONE : i < index + 3 ? MISSION_OPEN : MISSION_LOCKED;
  c.owned[SLOT_KNIFE] = 1;
  c.owned[SLOT_GRENADES] = 1;
  c.money = money;
  size_t at = 0;
  while (at < purchases.size()) {
    size_t end = purchases.find(',', at);
    if (end == std::string::npos) end = purchases.size();
    std::string word = purchases.substr(at, end - at);
    // Steps past the comma; an empty word, as from ",,", is skipped.
    at = end + 1;
    if (word.empty()) continue;
    int count = 1;
    const size_t star = word.find('*');
    if (star != std::string::npos) {
      // "pmag*3" buys three; atoi gives 0 for a missing or non-numeric count, which is rejected
      // below.
      count = std::atoi(word.c_str() + star + 1);
      word.resize(star);
    }
    const Item* item = nullptr;
    for (const Item& i : kItems)
      if (word == i.word) item = &i;
    if (!item || count < 1) {
      error = "unknown purchase " + word;
      return false;
    }
    const ShopItem& shop = ItemTable[item->table];
    // Each unit is checked and charged on its own, so any failure returns false with out left
    // unchanged.
    for (int n = 0; n < count; ++n) {
      if (c.money < shop.price) {
        error = "not enough money for " + word;
        return false;
      }
      if (HeldCount(c, shop) >= shop.maxHeld) {
        error = "the shop sells no more of " + word;
        return false;
      }
      c.money -= shop.price;
      ApplyPurchase(c, shop);
    }
  }
  out = c;
  return true;
}

int32_t LoadoutCost(const CampaignRecord& record) {
  int32_t cost = 0;
  for (int i = 0; i < kShopItems; ++i) {
    const ShopItem& item = ItemTable[i];
    int32_t held = HeldCount(record, item);
    if (item.kind == ITEM_AMMUNITION && item.slotOrBits != SLOT_GRENADES &&
        record.ammo[item.slotOrBits].rounds > 0)
      held += 1;  // a loaded magazine was bought too
    cost += held * item.price;
  }
  return cost;
}

}  // namespace demomaker
