// The silencer as the agent carries it: once fitted it stays on through a mission's end, the campaign's
// save slots and the quick save until X takes it off; saves from before it was kept load with it off;
// and a mission's start reminds an agent who bought one but has not fitted it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "entities/player.h"
#include "fixtures/campaign_fixtures.h"
#include "frontend/load_save_screen.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "weapons/firearms.h"

namespace {

using fixtures::MapSpec;

const char kReminder[] = "X: SCHALLD\xC4MPFER AUFSETZEN";

// One enemy far off, so the mission runs until the test ends it.
MapSpec Yard() {
  MapSpec m;
  m.rows.assign(20, std::string(30, '.'));
  m.startCol = 4;
  m.startRow = 4;
  m.creatures = {{0, 25, 15, 0, ""}};
  return m;
}

class SilencerTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    fixtures::PutCampaign(fixtures::FourMissions());  // the world map a mission's end opens
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
    game->options = OPTION_SOUND;
    app::ResetCampaign();
    game->campaign.owned[SLOT_PISTOL] = 1;
    game->campaign.ammo[SLOT_PISTOL] = {2, 12};
    game->campaign.accessoryBits = ACCESSORY_SILENCER;
  }
  // A mission started from the campaign as it stands.
  void Start() {
    ASSERT_TRUE(Load(Yard()));
    game->gameMode = MODE_MISSION;  // the main loop checks a mission's end in its mode
  }
  Player& P() { return *level().player; }
  // On the pistol in hand, in the flag it is rebuilt from and in the equipment that goes home.
  bool Silenced() {
    auto* pistol = dynamic_cast<Pistol*>(P().weapon.get());
    const bool on = pistol && pistol->silenced;
    EXPECT_EQ(on, (P().flags & SILENCER_FITTED) != 0);
    EXPECT_EQ(on, (P().equipment.accessoryBits & ACCESSORY_SILENCER_FITTED) != 0);
    return on;
  }
  bool Reminded() {
    for (const LevelMessage& m : level().messages)
      if (m.active && std::string(m.text) == kReminder) return true;
    return false;
  }
  // The mission is won and its end closed: the equipment goes back into the campaign.
  void Win() {
    level().result = RESULT_ACCOMPLISHED;
    ASSERT_TRUE(app::MissionEndCheck());
    ASSERT_EQ(game->level, nullptr);
  }
};

TEST_F(SilencerTest, OnceFittedItStaysOnThroughMissionsAndSlotSavesUntilTakenOff) {
  Start();
  EXPECT_FALSE(Silenced());
  EXPECT_TRUE(Reminded());
  level().OnKey('X');
  EXPECT_TRUE(Silenced());
  Win();
  EXPECT_EQ(game->campaign.accessoryBits, ACCESSORY_SILENCER | ACCESSORY_SILENCER_FITTED);

  // Saved into a slot, a new game, the slot loaded again.
  SaveSlotRecord saved;
  saved.campaign = game->campaign;
  ASSERT_TRUE(WriteSaveSlot(3, saved));
  app::ResetCampaign();
  std::optional<SaveSlotRecord> loaded = ReadSaveSlot(3);
  ASSERT_TRUE(loaded);
  game->campaign = loaded->campaign;

  Start();
  EXPECT_TRUE(Silenced());
  EXPECT_FALSE(Reminded());
  P().CreateWeapon(SLOT_KNIFE);
  P().CreateWeapon(SLOT_PISTOL);
  EXPECT_TRUE(Silenced());
  level().OnKey('X');  // taken off: so it stays
  EXPECT_FALSE(Silenced());
  Win();
  EXPECT_EQ(game->campaign.accessoryBits, ACCESSORY_SILENCER);
  Start();
  EXPECT_FALSE(Silenced());
  EXPECT_TRUE(Reminded());

  // A mission the agent does not survive leaves the campaign as it was before it.
  level().OnKey('X');
  P().TakeDamage(100.0f, nullptr);
  level().result = RESULT_PLAYER_DEAD;
  ASSERT_TRUE(app::MissionEndCheck());
  EXPECT_EQ(game->campaign.accessoryBits, ACCESSORY_SILENCER);
}

TEST_F(SilencerTest, TheQuickSaveKeepsItAndOlderQuickSavesGoByTheFlag) {
  struct Case {
    const char* what;
    bool flag;      // the player's flag in the saved record
    bool inRecord;  // the bit in the saved equipment (saves made before it was kept have none)
    bool expectOn;
  } cases[] = {{"fitted", true, true, true},
               {"fitted, from an older save", true, false, true},
               {"off", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    if (c.flag) level().OnKey('X');
    if (!c.inRecord) P().equipment.accessoryBits &= ~ACCESSORY_SILENCER_FITTED;
    const std::vector<uint8_t> bytes = level().QuickSaveBytes();
    level().OnKey('X');  // the other way round before loading
    ASSERT_TRUE(level().QuickLoadFromBytes(bytes));
    EXPECT_EQ(Silenced(), c.expectOn);
    EXPECT_FALSE(Reminded());  // a quick load is no mission start
    Win();
    EXPECT_EQ((game->campaign.accessoryBits & ACCESSORY_SILENCER_FITTED) != 0, c.expectOn);
    game->campaign.accessoryBits = ACCESSORY_SILENCER;
  }
}

TEST_F(SilencerTest, AMissionStartRemindsOnlyAnAgentWhoCouldFitIt) {
  const struct {
    const char* what;
    int32_t pistol, bits;
    bool reminded;
  } rows[] = {{"pistol and silencer, off", 1, ACCESSORY_SILENCER, true},
              {"already on", 1, ACCESSORY_SILENCER | ACCESSORY_SILENCER_FITTED, false},
              {"no silencer", 1, 0, false},
              {"a silencer but no pistol", 0, ACCESSORY_SILENCER, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    game->campaign.owned[SLOT_PISTOL] = row.pistol;
    game->campaign.accessoryBits = row.bits;
    Start();
    EXPECT_EQ(Reminded(), row.reminded);
    int shown = 0;
    for (const LevelMessage& m : level().messages) shown += m.active;
    EXPECT_EQ(shown, row.reminded ? 1 : 0);  // once
  }
}

}  // namespace
