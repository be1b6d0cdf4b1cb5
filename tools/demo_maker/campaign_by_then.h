// What a player of the campaign has at the start of a mission: the missions in the world map's order
// (by reward), the money earned by then with every earlier mission won, and a campaign record of what
// the shop sells bought with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/campaign_record.h"

namespace demomaker {

struct MissionEntry {
  std::string mapFile;  // "maps\hafentor.map"
  std::string name;     // "hafentor"
  int32_t reward = 0;
};

// The missions of menu\maplist.dat in the world map's order; empty when the pack has none.
std::vector<MissionEntry> CampaignMissions();
// 600 and the rewards of every mission before `index`.
int32_t MoneyBefore(const std::vector<MissionEntry>& missions, size_t index);

// A campaign record as the shop leaves it after buying `purchases` (shop item names as in the list
// below, each optionally "*N") with `money`, the missions before `index` won, this one and the next two
// open. False, with the reason, when something is unknown or too dear.
//   pistol pmag silencer mg mgmag sniper smag rockets rocket gas
bool BuyLoadout(const std::string& purchases, int32_t money, size_t index, size_t missionCount,
                CampaignRecord& out, std::string& error);
// What the purchases of a record cost at the shop's prices: the weapons besides the knife and the
// grenade thrower, the silencer, every spare magazine and a loaded one, every grenade.
int32_t LoadoutCost(const CampaignRecord& record);

}  // namespace demomaker
