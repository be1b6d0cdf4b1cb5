// The campaign between missions: a new campaign's record, the mission-end check of the main loop, and
// starting a mission straight from the command line (or a demo).
#include <cstring>

#include "app/app.h"
#include "app/game_globals.h"
#include "app/screens.h"
#include "entities/player.h"
#include "frontend/title_screen.h"
#include "level/level.h"
#include "platform/files.h"
#include "weapons/weapon.h"

namespace app {

bool MissionEndCheck() {
  Level* level = game->level.get();
  if (!level) return false;
  const MissionResult result = level->result;
  if (result < 1 || result > 3 || level->HasMessageBox()) return false;
  if (result == RESULT_PLAYER_DEAD) {
    Enter(MODE_MAIN_MENU);  // the mission goes, a new main menu comes
    return true;
  }
  // Failed or accomplished: the equipment the agent comes back with, the mission's mark and (on
  // success) the pay go into the campaign, and a new world map opens one more mission.
  if (level->player) game->campaign = level->player->equipment;
  const int32_t mission = game->currentMission;
  if (mission >= 0 && mission < kMissionCount)
    game->campaign.missionStatus[mission] = result == RESULT_ACCOMPLISHED ? MISSION_DONE : MISSION_FAILED;
  if (result == RESULT_ACCOMPLISHED) {
    const int64_t money = int64_t(game->campaign.money) + level->mission.reward;
    game->campaign.money = int32_t(money > INT32_MAX ? INT32_MAX : money < 0 ? 0 : money);
  }
  EnterWorldMap(1);  // the mission goes; the credits come once every mission is done
  return true;
}

void ResetCampaign() {
  game->campaign = CampaignRecord{};
  for (uint8_t& s : game->campaign.missionStatus) s = MISSION_LOCKED;
  game->campaign.money = 600;
  game->campaign.owned[SLOT_KNIFE] = 1;
  game->campaign.owned[SLOT_GRENADES] = 1;
}

void GiveFullLoadout(CampaignRecord& record) {
  for (int slot :
       {SLOT_PISTOL, SLOT_MACHINE_GUN, SLOT_KNIFE, SLOT_SNIPER_RIFLE, SLOT_ROCKET_LAUNCHER, SLOT_GRENADES})
    record.owned[slot] = 1;
  // Every firearm loaded, the shop's most spare magazines, eight grenades and the silencer.
  for (int i = 0; i < kShopItems; ++i) {
    const ShopItem& item = ItemTable[i];
    if (item.kind == ITEM_AMMUNITION && item.slotOrBits != SLOT_GRENADES)
      record.ammo[item.slotOrBits].magazines = item.maxHeld;
    if (item.kind == ITEM_ACCESSORY) record.accessoryBits |= item.slotOrBits;
  }
  for (int slot : {0, 1, 3, 4}) {
    std::unique_ptr<Weapon> w = CreateWeaponForSlot(slot, nullptr);
    record.ammo[slot].rounds = w ? w->MagazineSize() : 0;
  }
  record.ammo[SLOT_GRENADES].rounds = 8;
}

std::string MapGameName(const std::string& map) {
  std::string name = map;
  for (char& c : name)
    if (c == '/') c = '\\';
  if (name.find('\\') == std::string::npos) name = "maps\\" + name;
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".map") != 0) name += ".map";
  if (!files::IsSafeName(name) || name.size() > 63) return std::string();
  return name;
}

CampaignRecord MissionCampaign(bool fullLoadout) {
  ResetCampaign();
  for (int i = 0; i < 3; ++i) game->campaign.missionStatus[i] = MISSION_OPEN;
  if (fullLoadout) GiveFullLoadout(game->campaign);
  return game->campaign;
}

bool StartMissionWith(const std::string& map, const CampaignRecord& campaign) {
  const std::string name = MapGameName(map);
  if (name.empty()) return false;
  game->campaign = campaign;
  game->titleScreen.reset();
  game->menuSprites.reset();
  return EnterMission(name.c_str());
}

bool StartMission(const std::string& map, bool fullLoadout) {
  if (MapGameName(map).empty()) return false;
  return StartMissionWith(map, MissionCampaign(fullLoadout));
}
}  // namespace app
