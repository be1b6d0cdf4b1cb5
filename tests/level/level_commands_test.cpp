/*
 * Tests how a loaded level reacts to keys. Number keys and Page Up/Down choose among the owned
 * weapon slots. Letters outside the console only reload or fit the silencer. Inside the console,
 * typed text is run on Return as a cheat code, a map command or a probe. Each test loads a small
 * map through the LevelTest fixture, drives Level::OnKey directly, and reads back the player, the
 * messages, the cheat flags or the camera. Console sends Backspace, the upper-cased text and
 * Return, so every command goes through the same key path a player uses.
 */
#include <gtest/gtest.h>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

using fixtures::MapSpec;

// A 24 x 12 open floor with the agent at (4|6) and one kind-0 creature at (10|6) that walks
// between p1 at (10|2) and p2 at (10|9); the width of 24 and the single creature are what the map
// test checks to see that no other map replaced this one.
MapSpec Yard() {
  MapSpec m;
  m.rows.assign(12, std::string(24, '.'));
  m.startCol = 4;
  m.startRow = 6;
  m.creatures = {{0, 10, 6, 0, "p1"}};
  m.waypoints = {{"p1", 10, 2, "p2"}, {"p2", 10, 9, "p1"}};
  return m;
}

class CommandsTest : public LevelTest {
 protected:
  // Lower-case ASCII letters are shifted down by 32 to their upper-case codes before OnKey sees
  // them; every other character passes unchanged.
  void Type(const std::string& text) {
    for (char c : text) level().OnKey(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  // Backspace opens the console, as the length test shows, so the typed text lands in it; Return
  // then runs the line and closes the console.
  void Console(const std::string& text) {
    level().OnKey(VK_BACK);
    Type(text);
    level().OnKey(VK_RETURN);
  }
};

TEST_F(CommandsTest, NumberKeysPickOwnedSlots) {
  ASSERT_TRUE(Load(Yard()));
  Player& p = *level().player;
  p.equipment.owned[SLOT_KNIFE] = p.equipment.owned[SLOT_GRENADES] = 1;  // as in a new campaign
  level().OnKey('1');
  EXPECT_EQ(p.weaponSlot, SLOT_KNIFE);  // the knife is always owned
  level().OnKey('3');
  EXPECT_EQ(p.weaponSlot, SLOT_KNIFE);  // the machine gun is not
  p.equipment.owned[SLOT_MACHINE_GUN] = 1;
  level().OnKey('3');
  EXPECT_EQ(p.weaponSlot, SLOT_MACHINE_GUN);
  level().OnKey('6');
  EXPECT_EQ(p.weaponSlot, SLOT_GRENADES);
  level().OnKey('7');  // the designator only in air-strike missions
  EXPECT_EQ(p.weaponSlot, SLOT_GRENADES);
  // With every slot owned each key picks its own slot.
  for (int& owned : p.equipment.owned) owned = 1;
  // The slot each key from 1 to 8 picks: key 1 gives slot 2 (the knife), key 3 slot 1 (the machine
  // gun), key 6 slot 7 (the grenades) and key 7 slot 5 (the designator).
  const int slotOfKey[8] = {2, 0, 1, 3, 4, 7, 5, 6};
  for (int key = '1'; key <= '8'; ++key) {
    level().OnKey(key);
    EXPECT_EQ(p.weaponSlot, slotOfKey[key - '1']) << char(key);
    ASSERT_NE(p.weapon, nullptr);
    EXPECT_EQ(p.weapon->WeaponSlot(), slotOfKey[key - '1']) << char(key);
  }
}

TEST_F(CommandsTest, PageUpAndPageDownStepThroughTheOwnedWeaponsInKeyOrder) {
  ASSERT_TRUE(Load(Yard()));
  Player& p = *level().player;
  p.equipment.owned[SLOT_KNIFE] = p.equipment.owned[SLOT_GRENADES] = p.equipment.owned[SLOT_SNIPER_RIFLE] = 1;
  level().OnKey('1');
  // Page Down walks forward in key order and wraps from the last owned weapon to the first; Page
  // Up retraces the same ring, so six steps end on the knife again.
  const std::pair<int, int> steps[] = {{VK_NEXT, SLOT_SNIPER_RIFLE},  {VK_NEXT, SLOT_GRENADES},
                                       {VK_NEXT, SLOT_KNIFE},         {VK_PRIOR, SLOT_GRENADES},
                                       {VK_PRIOR, SLOT_SNIPER_RIFLE}, {VK_PRIOR, SLOT_KNIFE}};
  for (auto [key, slot] : steps) {
    ASSERT_TRUE(level().keyEnabled[key]);
    level().OnKey(key);
    EXPECT_EQ(p.weaponSlot, slot) << key;
  }
  // A thousand points of damage kill the agent, after which weapon keys leave the slot as it was.
  p.TakeDamage(1000.0f, nullptr);
  level().OnKey(VK_NEXT);  // the dead change nothing
  EXPECT_EQ(p.weaponSlot, SLOT_KNIFE);
}

TEST_F(CommandsTest, LettersOutsideTheConsoleDoNothingButRAndX) {
  ASSERT_TRUE(Load(Yard()));
  // A cheat code typed outside the console sets nothing, because letters there are not collected.
  Type("BRICKOWLET");
  EXPECT_EQ(game->cheatFlags, 0u);
  EXPECT_EQ(level().consoleOpen, 0);
  // X fits the silencer only with the pistol in hand and one bought; R reloads.
  Player& p = *level().player;
  p.equipment.owned[SLOT_PISTOL] = p.equipment.owned[SLOT_KNIFE] = 1;
  // Two spare magazines and three rounds loaded; the reload at the end checks what happens to
  // those three rounds.
  p.equipment.ammo[SLOT_PISTOL] = {2, 3};
  ASSERT_EQ(p.CreateWeapon(SLOT_PISTOL), 1);
  level().OnKey('X');
  EXPECT_EQ(level().messages[0].active, 0);  // none bought: nothing, not even a message
  // With accessory bit 2 set, X acts only once the pistol is drawn again.
  p.equipment.accessoryBits = 2;
  p.CreateWeapon(2);
  level().OnKey('X');
  EXPECT_EQ(level().messages[0].active, 0);  // the knife takes no silencer
  p.CreateWeapon(0);
  level().OnKey('X');
  EXPECT_STREQ(level().messages[0].text, "SCHALLD\xC4MPFER ANGEBRACHT");
  // Flag bit 64 on the player records whether the silencer is fitted.
  EXPECT_EQ(p.flags & 64u, 64u);
  level().OnKey('X');
  EXPECT_STREQ(level().messages[1].text, "SCHALLD\xC4MPFER ABGENOMMEN");
  EXPECT_EQ(p.flags & 64u, 0u);
  level().OnKey('R');
  // The reload gives a full 12 rounds rather than 15, so the three rounds left over are not added
  // to the new magazine; it also uses up one spare magazine.
  EXPECT_EQ(p.equipment.ammo[0].rounds, 12);
  EXPECT_EQ(p.equipment.ammo[0].magazines, 1);
}

TEST_F(CommandsTest, CheatsToggleAndCountAfterUpperCasing) {
  ASSERT_TRUE(Load(Yard()));
  // Each code toggles its own bit and no other, on and off again, from nothing and beside the others.
  const struct {
    const char* code;
    uint32_t bit;
  } cheats[] = {
      {"BRICKOWLET", 1}, {"PAPERLANTERN", 2}, {"LFBFYJMOOPMSMARVWIHJGYFQYY", 8}, {"QUIETORANGEFOX", 16}};
  // These checks pin the enum values, so the literal bits in the table above mean the named
  // cheats.
  EXPECT_EQ(uint32_t(CHEAT_INVULNERABLE), 1u);
  EXPECT_EQ(uint32_t(CHEAT_INVISIBLE), 2u);
  EXPECT_EQ(uint32_t(CHEAT_UNLIMITED_AMMO), 8u);
  EXPECT_EQ(uint32_t(CHEAT_DEBUG_OVERLAY), 16u);
  for (const auto& c : cheats) {
    SCOPED_TRACE(c.code);
    Console(c.code);
    EXPECT_EQ(game->cheatFlags, c.bit);
    Console(c.code);
    EXPECT_EQ(game->cheatFlags, 0u);
  }
  uint32_t all = 0;
  for (const auto& c : cheats) {
    Console(c.code);
    all |= c.bit;
    EXPECT_EQ(game->cheatFlags, all) << c.code;
  }
  for (const auto& c : cheats) {
    Console(c.code);
    all &= ~c.bit;
    EXPECT_EQ(game->cheatFlags, all) << c.code;
  }
  // Type upper-cases this text before it reaches OnKey, so it toggles the same bit as the
  // upper-case code.
  Console("brickowlet");
  EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVULNERABLE));
  Console("BRICKOWLET");
  EXPECT_EQ(game->cheatFlags, 0u);
  // Keypad keys and F1..F11 put bytes 97..122 into the text, which upper-case to letters.
  level().OnKey(VK_BACK);
  // Raw lower-case bytes go straight to OnKey here, so only the console's own upper-casing can
  // make the code match.
  for (char c : std::string("paperlantern")) level().OnKey(c);
  level().OnKey(VK_RETURN);
  EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVISIBLE));
  Console("QUIETORANGEFOX");
  EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVISIBLE | CHEAT_DEBUG_OVERLAY));
  Console("LFBFYJMOOPMSMARVWIHJGYFQYY");
  EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVISIBLE | CHEAT_DEBUG_OVERLAY | CHEAT_UNLIMITED_AMMO));
  // This code sets no flag; it puts the phaser in the agent's hand and announces it.
  Console("SILVERMAPLE");
  EXPECT_EQ(level().player->weaponSlot, SLOT_PHASER);
  EXPECT_STREQ(level().messages[0].text, "SIE HABEN JETZT ZORBEK'S PHASER! (TASTE 8)");
  // An unknown code leaves every flag as it was.
  Console("NOTHING");
  EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVISIBLE | CHEAT_DEBUG_OVERLAY | CHEAT_UNLIMITED_AMMO));
}

TEST_F(CommandsTest, TheConsoleHoldsSeventyNineCharactersAndBackspace) {
  ASSERT_TRUE(Load(Yard()));
  level().OnKey(VK_BACK);
  // The line stops at 79 characters, and any key past that is dropped.
  for (int i = 0; i < 100; ++i) level().OnKey('A');
  EXPECT_EQ(level().consoleLength, 79);
  level().OnKey(VK_BACK);
  EXPECT_EQ(level().consoleLength, 78);
  level().OnKey(VK_ESCAPE);  // Escape opens the in-game menu and leaves the console as it is
  EXPECT_STREQ(game->pendingMenuScript, "menu\\ingame.mnu");
  EXPECT_EQ(level().consoleOpen, 1);
  EXPECT_EQ(level().consoleLength, 78);
  // Return still runs and closes the console after Escape has asked for the menu.
  level().OnKey(VK_RETURN);
  EXPECT_EQ(level().consoleOpen, 0);
  EXPECT_EQ(level().consoleLength, 0);
}

TEST_F(CommandsTest, TheMapCommandTakesPlainNamesOfMapsThatExist) {
  ASSERT_TRUE(Load(Yard()));
  MapSpec other = Yard();
  other.rows.assign(10, std::string(30, '.'));
  files::PutMemoryFile("maps\\other.map", fixtures::MapBytes(other));
  files::PutMemoryFile("secret.map", fixtures::MapBytes(other));
  files::PutMemoryFile("maps\\broken.map", fixtures::Bytes("GRID"));
  // Maps whose header and mission block are sound but that fail further on.
  MapSpec noTiles = other;
  noTiles.tileSet = "missing.til";
  files::PutMemoryFile("maps\\notiles.map", fixtures::MapBytes(noTiles));
  std::vector<uint8_t> cut = fixtures::MapBytes(other);
  cut.resize(cut.size() - 30);
  files::PutMemoryFile("maps\\cut.map", cut);
  MapSpec offGrid = other;
  offGrid.creatures = {{0, 99, 2, 0, ""}};
  files::PutMemoryFile("maps\\offgrid.map", fixtures::MapBytes(offGrid));
  game->cheatFlags = CHEAT_INVISIBLE;
  // Each of these is refused: a parent folder, a subfolder, a missing or broken file, no space
  // after MAP, a missing tile set, a cut file, or a creature off the grid. After each one the Yard
  // stays loaded with its player and creature, and the cheat flag is kept.
  for (const char* bad : {"MAP ..\\secret", "MAP ../secret", "MAP sub\\other", "MAP missing", "MAP broken",
                          "MAPother", "MAP notiles", "MAP cut", "MAP offgrid"}) {
    Console(bad);
    EXPECT_EQ(level().columns, 24) << bad;
    EXPECT_NE(level().player, nullptr) << bad;
    EXPECT_EQ(level().creatures.size(), 1u) << bad;
    EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVISIBLE)) << bad;
  }
  // The whole path may be 63 characters: a name of 54 loads, one of 55 does not.
  MapSpec wide = Yard();
  wide.rows.assign(10, std::string(28, '.'));
  // Five characters for the folder and four for ".map": 5 + 54 + 4 = 63 fits, and 55 gives 64.
  const std::string longest(54, 'l'), tooLong(55, 'l');
  files::PutMemoryFile("maps\\" + longest + ".map", fixtures::MapBytes(wide));
  files::PutMemoryFile("maps\\" + tooLong + ".map", fixtures::MapBytes(wide));
  Console("map " + tooLong);
  EXPECT_EQ(level().columns, 24);
  Console("map " + longest);
  EXPECT_EQ(level().columns, 28);
  Console("map other");
  EXPECT_EQ(level().columns, 30);
  // The stored name is the typed name upper-cased, with the folder and extension added.
  EXPECT_STREQ(level().mapName, "maps\\OTHER.map");
}

TEST_F(CommandsTest, TheProbeTellsAboutTheCreatureAhead) {
  ASSERT_TRUE(Load(Yard()));
  Level& l = level();
  // At 90 degrees the agent faces right along its row, straight at the creature at (10|6).
  l.player->angle = 90.0f;
  l.creatures[0]->position = TileCentre(10, 6);
  Console("MOSSYKETTLEBARN");
  EXPECT_STREQ(l.messages[0].text, "CREATURE AT (10|6) IS IN STATE 0");
  EXPECT_STREQ(l.messages[1].text, "NEXT WP: P1 AT (10|2)");
}

TEST_F(CommandsTest, TheFreeCameraFollowsTheKeypad) {
  MapSpec m = Yard();
  m.rows.assign(40, std::string(60, '.'));
  ASSERT_TRUE(Load(m));
  // Keypad multiply turns the free camera on; holding keypad 6 and 2 then moves it 10 pixels right
  // and 10 down in one update.
  level().OnKey(VK_MULTIPLY);
  EXPECT_EQ(level().freeCamera, 1);
  Vec2 at = level().camera;
  game->keyDown[VK_NUMPAD6] = 1;
  game->keyDown[VK_NUMPAD2] = 1;
  level().UpdateCamera();
  EXPECT_EQ(level().camera, at + Vec2(10, 10));
}

TEST_F(CommandsTest, TheProbeShowsThePathGoalOfEveryStateThatWalksAPath) {
  struct Row {
    int kind;  // 0 a patrolling terrorist, 5 a guard
    AiState state;
    size_t pathTiles;
    bool shown;
  };
  // Only search, return to route and guard return show a path goal, and only when the path holds
  // at least one tile; the goal shown is the first tile, (13|7).
  const Row rows[] = {
      {0, STATE_SEARCH, 2, true},           {0, STATE_SEARCH, 1, true},
      {0, STATE_SEARCH, 0, false},          {0, STATE_RETURN_TO_ROUTE, 2, true},
      {0, STATE_RETURN_TO_ROUTE, 0, false}, {5, STATE_GUARD_RETURN, 2, true},
      {5, STATE_GUARD_RETURN, 1, true},     {5, STATE_GUARD_RETURN, 0, false},
      {5, STATE_GUARD_POST, 2, false},      {0, STATE_PATROL, 2, false},
      {0, STATE_ATTACK, 2, false},          {0, STATE_IDLE, 2, false},
      {0, STATE_SEARCH_DONE, 2, false},     {0, STATE_LOOK_AROUND, 2, false},
      {0, STATE_FACE_NOISE, 2, false},
  };
  for (const Row& r : rows) {
    MapSpec m = Yard();
    // The terrorist needs waypoint p1 for a route; the guard gets none.
    m.creatures = {{r.kind, 10, 6, 0, r.kind == 0 ? "p1" : ""}};
    ASSERT_TRUE(Load(m));
    Level& l = level();
    l.player->angle = 90.0f;
    AiCreature& c = *l.creatures[0];
    c.state = r.state;
    const TilePos goals[] = {TilePos(13, 7), TilePos(14, 8)};
    c.path.assign(goals, goals + r.pathTiles);
    Console("MOSSYKETTLEBARN");
    const std::string what = "kind " + std::to_string(r.kind) + " in state " + std::to_string(r.state) +
                             " with " + std::to_string(r.pathTiles) + " path tiles";
    EXPECT_EQ(std::string(l.messages[0].text), "CREATURE AT (10|6) IS IN STATE " + std::to_string(r.state))
        << what;
    // Every active message that mentions a path goal is counted, so a missing line or a second one
    // fails the row.
    int pathLines = 0;
    for (const LevelMessage& msg : l.messages)
      if (msg.active && std::string(msg.text).find("PATH GOAL") != std::string::npos) {
        ++pathLines;
        EXPECT_STREQ(msg.text, " NEXT PATH GOAL AT (13|7)") << what;
      }
    EXPECT_EQ(pathLines, r.shown ? 1 : 0) << what;
  }
}

}  // namespace
