// Every mission of the campaign has a winning demo in the pack (demos\<map>.dem): replayed headless on
// another clock than it was recorded on, it starts the mission of its name with what the shop could have
// sold by then, uses no cheat and no phaser, and ends with the mission accomplished shortly after the
// success message appears. This proves each mission can be won, and notices any change that alters how
// the game plays: the demos must then be made again (content/README.md says how).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo.h"
#include "app/demo_session.h"
#include "app/script_runner.h"
#include "entities/player.h"
#include "fixtures/fixtures.h"
#include "frontend/pda_message_box.h"
#include "frontend/world_map_screen.h"
#include "level/level.h"
#include "platform/files.h"
#include "weapons/weapon.h"

namespace {

struct Mission {
  std::string mapFile;  // maps\NAME.map
  std::string name;
  int32_t reward = 0;
  int32_t goal = 0;
};

// What the shop asks for everything the record holds beyond a new campaign's knife and grenade thrower:
// weapons, the silencer, spare magazines and a loaded one, and each grenade.
int32_t ShopValue(const CampaignRecord& c) {
  int32_t value = 0;
  for (const ShopItem& item : ItemTable) {
    int32_t held = HeldCount(c, item);
    if (item.kind == ITEM_AMMUNITION && item.slotOrBits != SLOT_GRENADES &&
        c.ammo[item.slotOrBits].rounds > 0)
      held += 1;
    value += held * item.price;
  }
  return value;
}

const char* SuccessText(int32_t goal) {
  switch (goal) {
    case GOAL_ELIMINATE_ALL:
      return "alle gegner sind ausgeschaltet - sie haben es geschafft!";
    case GOAL_KILL_TARGET:
      return "ihr ziel ist tot - sie haben es geschafft!";
    case GOAL_RESCUE_HOSTAGE:
      return "sie haben die geisel gerettet!";
    default:
      return "gl\xFC"
             "ckwunsch, das ziel wurde zerst\xF6rt. der einsatz ist damit erfolgreich abgeschlossen.";
  }
}

class MissionDemos : public PackTest {
 protected:
  // The campaign's missions in the world map's order.
  std::vector<Mission> Missions() {
    std::vector<uint8_t> text;
    std::vector<MapEntry> entries;
    std::vector<Mission> out;
    EXPECT_TRUE(files::ReadAll("menu\\maplist.dat", text));
    WorldMapScreen::ParseList(text, entries);
    for (const MapEntry& e : entries) {
      MissionInfo info;
      EXPECT_TRUE(ReadMissionInfo(e.mapFile, info)) << e.mapFile;
      Mission m;
      m.mapFile = e.mapFile;
      const std::string file = m.mapFile.substr(m.mapFile.find_last_of('\\') + 1);
      m.name = file.substr(0, file.size() - 4);
      m.reward = info.reward;
      m.goal = info.goal;
      out.push_back(m);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Mission& a, const Mission& b) { return a.reward < b.reward; });
    return out;
  }
};

TEST_F(MissionDemos, EveryMissionHasADemoThatWinsItFairly) {
  const std::vector<Mission> missions = Missions();
  ASSERT_EQ(missions.size(), 12u);
  int32_t money = 600;  // a new campaign's, and the pay of every mission before, all of them won
  for (const Mission& m : missions) {
    SCOPED_TRACE(m.name);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files::ReadAll("demos\\" + m.name + ".dem", bytes))
        << "no demos\\" << m.name << ".dem in the pack";
    std::string error;
    std::optional<demo::Demo> d = demo::Parse(bytes, app::GameVersion(), error);
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(d->finished);

    // A mission started as --map starts it, with a campaign the shop could have sold by then.
    const demo::Header& h = d->header;
    EXPECT_EQ(h.start, demo::START_MISSION);
    EXPECT_EQ(h.map, m.mapFile);
    EXPECT_FALSE(h.fullLoadout);
    const CampaignRecord& c = h.campaign;
    EXPECT_TRUE(CampaignIsPlausible(c));
    EXPECT_LE(ShopValue(c), money) << "the loadout costs more than the " << money
                                   << " dollars of the campaign by then";
    EXPECT_LE(ShopValue(c) + c.money, money);
    EXPECT_EQ(c.owned[SLOT_PHASER], 0);
    EXPECT_EQ(c.owned[SLOT_DESIGNATOR], 0);
    EXPECT_EQ(c.ammo[SLOT_PHASER].rounds, 0);
    money += m.reward;

    // Replayed on another clock than the recording's: the demo brings its own.
    platform::headless::HeadlessConfig config;
    config.calendarSeconds = h.calendarSeconds + 86400;
    StartGame(config);
    running = true;
    const size_t frames = d->frames.size();
    ASSERT_TRUE(app::StartReplay(std::move(*d), app::ReplayMode::SCRIPT, error)) << error;
    ASSERT_TRUE(game->level);
    EXPECT_STREQ(game->level->mapName, m.mapFile.c_str());
    size_t wonAt = 0;
    bool fair = true;
    for (size_t f = 0; f < frames && running; ++f) {
      RunFrames(1);
      const Level* level = game->level.get();
      ASSERT_TRUE(level) << "frame " << f;
      const Player* p = level->player.get();
      const bool cheat =
          game->cheatFlags != 0 || (p && (p->equipment.owned[SLOT_PHASER] || p->weaponSlot == SLOT_PHASER));
      if (cheat && fair) ADD_FAILURE() << "a cheat or the phaser at frame " << f;
      fair = fair && !cheat;
      if (!wonAt && level->result == RESULT_ACCOMPLISHED && level->HasMessageBox()) wonAt = f + 1;
    }
    ASSERT_TRUE(game->level);
    EXPECT_EQ(game->level->result, RESULT_ACCOMPLISHED);
    ASSERT_TRUE(game->level->messageBox);
    EXPECT_STREQ(game->level->messageBox->text, SuccessText(m.goal));
    EXPECT_GT(wonAt, 0u);
    EXPECT_LE(frames - wonAt, 150u) << "the demo should end shortly after the success message";
    app::StopReplay();
  }
}

}  // namespace
