// Firearms at a mission's start and when they run dry: the agent sets out with every owned firearm loaded
// that has a spare magazine, and firing an empty magazine while a spare one is there says how to reload,
// once per empty magazine.
#include <gtest/gtest.h>

#include <cstring>

#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

using fixtures::MapSpec;

constexpr char kHint[] = "MAGAZIN LEER - R ZUM NACHLADEN";

MapSpec Room() {
  MapSpec m;
  m.rows.assign(12, std::string(16, '.'));
  m.startCol = 8;
  m.startRow = 2;  // facing down the room: shots fly 300 pixels before they meet the edge
  // A target that is not there: the mission runs on, with no message box to take the keys.
  m.goal = GOAL_KILL_TARGET;
  return m;
}

class EmptyMagazineTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    game->options = OPTION_SOUND;
  }
  // How many of the messages on screen are the reload hint.
  int Hints() {
    int n = 0;
    for (const LevelMessage& m : level().messages) n += m.active && std::strcmp(m.text, kHint) == 0;
    return n;
  }
};

TEST_F(EmptyMagazineTest, TheAgentSetsOutWithEveryOwnedFirearmLoadedThatHasASpareMagazine) {
  const struct {
    const char* what;
    int slot;
    bool owned;
    AmmoStock before, after;
  } cases[] = {
      {"a bought pistol and its magazine", SLOT_PISTOL, true, {1, 0}, {0, 12}},
      {"a pistol and two magazines", SLOT_PISTOL, true, {2, 0}, {1, 12}},
      {"a pistol with rounds left", SLOT_PISTOL, true, {2, 1}, {2, 1}},
      {"a pistol without a spare magazine", SLOT_PISTOL, true, {0, 0}, {0, 0}},
      {"magazines for a pistol not owned", SLOT_PISTOL, false, {1, 0}, {1, 0}},
      {"the machine gun", SLOT_MACHINE_GUN, true, {3, 0}, {2, 50}},
      {"the sniper rifle", SLOT_SNIPER_RIFLE, true, {1, 0}, {0, 3}},
      {"the rocket launcher", SLOT_ROCKET_LAUNCHER, true, {5, 0}, {4, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game->campaign.owned[c.slot] = c.owned ? 1 : 0;
    game->campaign.ammo[c.slot] = c.before;
    ASSERT_TRUE(Load(Room()));
    const AmmoStock& a = level().player->equipment.ammo[c.slot];
    EXPECT_EQ(a.magazines, c.after.magazines);
    EXPECT_EQ(a.rounds, c.after.rounds);
    // Only the agent's own copy: the campaign keeps what it had, should the agent not come back.
    EXPECT_EQ(game->campaign.ammo[c.slot].magazines, c.before.magazines);
    EXPECT_EQ(game->campaign.ammo[c.slot].rounds, c.before.rounds);
    game->campaign.owned[c.slot] = 0;
    game->campaign.ammo[c.slot] = {};
  }
}

TEST_F(EmptyMagazineTest, AQuickSaveComesBackWithItsMagazinesAsTheyWere) {
  game->campaign.owned[SLOT_PISTOL] = 1;
  ASSERT_TRUE(Load(Room()));
  level().player->equipment.ammo[SLOT_PISTOL] = {1, 0};  // emptied in the mission, not yet reloaded
  ASSERT_TRUE(level().QuickSave());
  level().player->equipment.ammo[SLOT_PISTOL] = {0, 7};
  ASSERT_TRUE(level().QuickLoad());
  EXPECT_EQ(level().player->equipment.ammo[SLOT_PISTOL].magazines, 1);
  EXPECT_EQ(level().player->equipment.ammo[SLOT_PISTOL].rounds, 0);
}

TEST_F(EmptyMagazineTest, TheHintComesWithTheEmptyClickOnlyWhenASpareMagazineIsThere) {
  const struct {
    const char* what;
    AmmoStock stock;
    uint32_t cheats;
    int hints;
  } cases[] = {
      {"an empty magazine and a spare one", {1, 0}, 0, 1},
      {"the last round, then empty with a spare one", {1, 1}, 0, 1},
      {"empty without a spare one", {0, 0}, 0, 0},
      {"rounds for the whole burst", {1, 50}, 0, 0},
      {"empty under the unlimited ammunition", {1, 0}, CHEAT_UNLIMITED_AMMO, 0},
  };
  for (int slot : {SLOT_PISTOL, SLOT_MACHINE_GUN, SLOT_SNIPER_RIFLE, SLOT_ROCKET_LAUNCHER}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", slot " + std::to_string(slot));
      game->campaign.owned[slot] = 1;
      ASSERT_TRUE(Load(Room()));
      Player& p = *level().player;
      ASSERT_EQ(p.CreateWeapon(uint32_t(slot)), 1);
      p.equipment.ammo[slot] = c.stock;
      game->cheatFlags = c.cheats;
      game->keyDown[VK_CONTROL] = 1;
      Frames(140);  // two clicks of the slowest, the rocket launcher, after its start delay
      game->keyDown[VK_CONTROL] = 0;
      EXPECT_EQ(Hints(), c.hints);
      game->campaign.owned[slot] = 0;
    }
  }
}

TEST_F(EmptyMagazineTest, TheHintWaitsForTheClickAndReturnsOnlyForTheNextEmptyMagazine) {
  game->campaign.owned[SLOT_PISTOL] = 1;
  ASSERT_TRUE(Load(Room()));
  Level& l = level();
  Player& p = *l.player;
  p.equipment.ammo[SLOT_PISTOL] = {2, 1};
  game->keyDown[VK_CONTROL] = 1;
  // The pistol is ready at tick 10 and takes ten ticks a shot: the last round goes at 10, the first click
  // comes at 20.
  Frames(19);
  EXPECT_EQ(p.equipment.ammo[SLOT_PISTOL].rounds, 0);
  EXPECT_EQ(Hints(), 0);
  Frames(1);
  EXPECT_EQ(Hints(), 1);
  Frames(50);  // five clicks more: still the one hint
  EXPECT_EQ(Hints(), 1);
  for (LevelMessage& m : l.messages) m = LevelMessage();

  // The pistol drawn afresh (key 2): the same empty magazine, no new hint.
  l.OnKey('2');
  Frames(30);
  EXPECT_EQ(Hints(), 0);

  // A fresh magazine fired empty earns it again.
  game->keyDown[VK_CONTROL] = 0;
  l.OnKey('R');
  p.equipment.ammo[SLOT_PISTOL].rounds = 1;  // fired down to its last round
  game->keyDown[VK_CONTROL] = 1;
  Frames(80);
  EXPECT_EQ(p.equipment.ammo[SLOT_PISTOL].magazines, 1);
  EXPECT_EQ(Hints(), 1);
  for (LevelMessage& m : l.messages) m = LevelMessage();

  // The last magazine fired empty: without a spare one there is nothing to tell.
  game->keyDown[VK_CONTROL] = 0;
  l.OnKey('R');
  p.equipment.ammo[SLOT_PISTOL].rounds = 1;
  game->keyDown[VK_CONTROL] = 1;
  Frames(80);
  EXPECT_EQ(p.equipment.ammo[SLOT_PISTOL].magazines, 0);
  EXPECT_EQ(Hints(), 0);
}

}  // namespace
