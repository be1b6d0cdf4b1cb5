// The quick save: a running mission frozen into "save\quick.sav" and rebuilt from it, F6 and F7 with
// their messages, the automatic save at a mission's start, the start save that "mission neu beginnen"
// goes back to, and saves that are damaged in every way a file can be: each is refused as a whole and
// leaves the running mission exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "frontend/pda_message_box.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "util/json_writer.h"
#include "weapons/explosives.h"
#include "weapons/firearms.h"
#include "weapons/projectiles.h"

namespace {

using fixtures::MapSpec;

// A strike mission with something of every kind: a patrol on its waypoints, a guard at its post, a
// hostage, a boss and a terrorist who will lie dead.
MapSpec Compound() {
  MapSpec m;
  m.rows.assign(16, std::string(20, '.'));
  m.rows[12].replace(6, 6, "######");
  m.startCol = 8;
  m.startRow = 4;
  m.goal = GOAL_AIR_STRIKE;
  m.zoneLeft = 6;
  m.zoneTop = 10;
  m.zoneRight = 11;
  m.zoneBottom = 14;
  m.creatures = {
      {0, 2, 2, 90, "a"}, {5, 16, 3, 180, ""}, {4, 9, 4, 0, ""}, {2, 17, 14, 0, ""}, {6, 3, 13, 0, ""}};
  m.waypoints = {{"a", 6, 2, "b"}, {"b", 2, 2, "a"}};
  return m;
}

std::string Dump(const Level& l) {
  JsonWriter w;
  l.DumpJson(w);
  return w.Text();
}

class QuickSaveTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    game->options = OPTION_SOUND;  // no automatic quick saves unless a test asks for one
  }
  // The compound in the middle of things: a body, a follower, shots of every kind in flight and the jet
  // over the zone with two bombs falling.
  void Busy() {
    game->campaign.owned[SLOT_PISTOL] = 1;
    game->campaign.ammo[SLOT_PISTOL] = {3, 12};
    ASSERT_TRUE(Load(Compound()));
    Level& l = level();
    game->cheatFlags = CHEAT_INVISIBLE;  // nobody starts a fight of their own
    Frames(25);
    game->cheatFlags = 0;
    Player& p = *l.player;
    l.creatures[4]->TakeDamage(100.0f, &p);
    AiCreature& hostage = *l.creatures[2];
    hostage.state = STATE_ATTACK;  // following the agent
    hostage.target = &p;
    l.AddProjectile(std::make_unique<PistolBullet>(l.creatures[3].get()));
    l.AddProjectile(std::make_unique<MachineGunBullet>(&p));
    l.AddProjectile(std::make_unique<Rocket>(&p));
    l.AddProjectile(std::make_unique<Grenade>(&p, 45.0f, 120.0f));
    l.AddProjectile(std::make_unique<LaserBeam>(&p));  // not saved: the phaser's beam cannot be rebuilt
    AirStrike& s = l.airStrike;
    s.state = STRIKE_JET_FLYING;
    s.jetPosition = Vec2(288.0f, 352.0f);
    s.jetVelocity = Vec2(0.0f, 8.0f);
    s.jetFrames = 69;
    s.bombs[0] = {1, Vec2(288.0f, 336.0f), 4};
    s.bombs[1] = {1, Vec2(288.0f, 368.0f), 20};
    l.camera = Vec2(3.5f, 7.25f);
    game->gameTicks = 4321;
    game->currentMission = 6;
  }
  // The dump without what a load starts afresh (shots that are not saved, effects, messages).
  std::string SavedPart() {
    Level& l = level();
    l.projectiles.erase(std::remove_if(l.projectiles.begin(), l.projectiles.end(),
                                       [](const auto& p) { return p->TypeTag() == TYPE_NONE; }),
                        l.projectiles.end());
    l.effects.clear();
    for (LevelMessage& m : l.messages) m = LevelMessage();
    return Dump(l);
  }
  std::vector<uint8_t> SaveBytes() {
    EXPECT_TRUE(level().QuickSave());
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(files::ReadAll(kQuickSaveName, bytes));
    return bytes;
  }
};

TEST_F(QuickSaveTest, AMissionInFullSwingComesBackAsItWas) {
  Busy();
  std::vector<uint8_t> bytes = SaveBytes();
  uint32_t k = 0, p = 0;
  std::memcpy(&k, bytes.data() + 284, 4);
  std::memcpy(&p, bytes.data() + 288, 4);
  EXPECT_EQ(k, 5u);
  EXPECT_EQ(p, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 4), "maps\\test.map");
  const std::string before = SavedPart();

  Frames(90);  // the bombs fall, shots land, everyone moves on
  game->gameTicks = 99999;
  game->currentMission = 0;
  ASSERT_NE(Dump(level()), before);
  Level* same = game->level.get();
  ASSERT_TRUE(level().QuickLoad());
  EXPECT_EQ(game->level.get(), same);  // the same Level, its mission replaced
  EXPECT_EQ(Dump(level()), before);
  EXPECT_EQ(game->gameTicks, 4321u);
  EXPECT_EQ(game->currentMission, 6);
  Level& l = level();
  EXPECT_FALSE(l.creatures[4]->Alive());
  EXPECT_EQ(l.creatures[2]->target, l.player.get());
  EXPECT_EQ(l.creatures[3]->KindTag(), KIND_BOSS_PISTOL);
  EXPECT_EQ(l.projectiles[0]->owner, l.creatures[3].get());
  EXPECT_EQ(l.projectiles[1]->owner, l.player.get());
  EXPECT_STREQ(l.creatures[0]->waypoint->name, "a");
  // The strike goes on: the jet and the bombs' explosion are there again, and the jet is heard.
  EXPECT_NE(l.airStrike.jet, nullptr);
  EXPECT_NE(l.airStrike.explosionSprite, nullptr);
  ASSERT_NE(l.airStrike.jetSound, nullptr);
  ASSERT_FALSE(soundDevice.log->empty());
  EXPECT_TRUE(soundDevice.log->back().kind == platform::headless::SoundCall::Play &&
              soundDevice.log->back().loop);
  Frames(5);
  EXPECT_FALSE(l.airStrike.bombs[0].active);  // its fuse ran out: it exploded and laid rubble
  EXPECT_TRUE(l.TileFlagsAt(TilePos(8, 10)) & TILE_RUBBLE);
}

TEST_F(QuickSaveTest, TheKillTargetIsFoundAgainWhereverItWalked) {
  MapSpec m = Compound();
  m.goal = GOAL_KILL_TARGET;
  m.zoneLeft = m.zoneRight = 2;
  m.zoneTop = m.zoneBottom = 2;  // the patrol's start
  ASSERT_TRUE(Load(m));
  ASSERT_EQ(level().target, level().creatures[0].get());
  level().creatures[0]->position = Vec2(200.0f, 300.0f);
  SaveBytes();
  ASSERT_TRUE(level().QuickLoad());
  EXPECT_EQ(level().target, level().creatures[0].get());
}

TEST_F(QuickSaveTest, ASavedWeaponTheSavedEquipmentDoesNotHoldGivesTheFirstOneItOwns) {
  game->campaign.owned[SLOT_PISTOL] = 1;
  game->campaign.owned[SLOT_MACHINE_GUN] = 1;
  ASSERT_TRUE(Load(Compound()));
  level().player->CreateWeapon(SLOT_MACHINE_GUN);
  level().player->equipment.owned[SLOT_MACHINE_GUN] = 0;  // as a save from another campaign might say
  SaveBytes();
  ASSERT_TRUE(level().QuickLoad());
  EXPECT_EQ(level().player->weaponSlot, SLOT_PISTOL);
}

TEST_F(QuickSaveTest, F6AndF7SayWhatHappened) {
  ASSERT_TRUE(Load(Compound()));
  Level& l = level();
  l.OnKey(VK_F7);
  EXPECT_STREQ(l.messages[0].text, "KONNTE NICHT LADEN");  // there is no quick save yet
  l.OnKey(VK_F6);
  EXPECT_STREQ(l.messages[1].text, "SPIEL GESPEICHERT");
  const Vec2 saved = l.player->position;
  l.player->position += Vec2(40.0f, 0.0f);
  level().OnKey(VK_F7);
  EXPECT_EQ(level().player->position, saved);
  level().player->TakeDamage(1000.0f, nullptr);
  level().OnKey(VK_F6);  // the dead cannot save
  EXPECT_STREQ(level().messages[0].text, "KONNTE NICHT SPEICHERN");
}

TEST_F(QuickSaveTest, F7InTheEndMessageLoadsAndClosesIt) {
  ASSERT_TRUE(Load(Compound()));
  SaveBytes();
  level().player->TakeDamage(1000.0f, nullptr);
  level().CheckGoal();
  ASSERT_TRUE(level().HasMessageBox());
  ASSERT_EQ(level().result, RESULT_PLAYER_DEAD);
  level().OnKey('A');
  EXPECT_TRUE(level().HasMessageBox());
  level().OnKey(VK_F7);
  EXPECT_FALSE(level().HasMessageBox());
  EXPECT_EQ(level().result, RESULT_RUNNING);
  EXPECT_TRUE(level().player->Alive());
}

TEST_F(QuickSaveTest, AMissionStartSavesWhenTheOptionIsOnAndAQuickLoadDoesNotOverwriteIt) {
  game->options = ~uint32_t(2);  // every option but the quick save at the start, bit value 2
  ASSERT_TRUE(Load(Compound()));
  EXPECT_FALSE(files::Exists(kQuickSaveName));
  game->options = 2;
  ASSERT_TRUE(Load(Compound()));
  std::vector<uint8_t> first;
  ASSERT_TRUE(files::ReadAll(kQuickSaveName, first));
  level().player->position += Vec2(32.0f, 0.0f);
  game->gameTicks = 500;
  SaveBytes();
  std::vector<uint8_t> second;
  ASSERT_TRUE(files::ReadAll(kQuickSaveName, second));
  ASSERT_NE(first, second);
  ASSERT_TRUE(level().QuickLoad());  // its own map load makes no save
  std::vector<uint8_t> after;
  ASSERT_TRUE(files::ReadAll(kQuickSaveName, after));
  EXPECT_EQ(after, second);
  EXPECT_EQ(game->gameTicks, 500u);
}

TEST_F(QuickSaveTest, EveryMissionStartIsKeptApartAndNoQuickSaveOverwritesIt) {
  game->campaign.owned[SLOT_PISTOL] = 1;
  game->campaign.ammo[SLOT_PISTOL] = {2, 0};  // bought for the mission: it sets out loaded
  for (uint32_t options : {uint32_t(OPTION_SOUND), uint32_t(OPTION_SOUND | OPTION_AUTO_QUICKSAVE)}) {
    SCOPED_TRACE(options);
    game->options = options;
    ASSERT_TRUE(Load(Compound()));
    std::vector<uint8_t> start;
    ASSERT_TRUE(files::ReadAll(kMissionStartSaveName, start));
    EXPECT_EQ(start, level().QuickSaveBytes());
    const std::string startDump = Dump(level());
    const Vec2 startPlace = level().player->position;

    // On into the mission; F6 where it goes wrong, and F7 loads just that.
    game->cheatFlags = CHEAT_INVISIBLE;
    Frames(40);
    level().player->position += Vec2(64.0f, 32.0f);
    level().player->equipment.ammo[SLOT_PISTOL] = {0, 3};
    level().OnKey(VK_F6);
    std::vector<uint8_t> now;
    ASSERT_TRUE(files::ReadAll(kMissionStartSaveName, now));
    EXPECT_EQ(now, start);
    level().OnKey(VK_F7);
    EXPECT_EQ(level().player->position, startPlace + Vec2(64.0f, 32.0f));

    ASSERT_TRUE(level().RestartMission());
    EXPECT_EQ(Dump(level()), startDump);
    EXPECT_EQ(game->gameTicks, 0u);
    EXPECT_EQ(level().player->equipment.ammo[SLOT_PISTOL].magazines, 1);
    EXPECT_EQ(level().player->equipment.ammo[SLOT_PISTOL].rounds, 12);
    EXPECT_EQ(level().player->weaponSlot, SLOT_PISTOL);
  }
}

TEST_F(QuickSaveTest, AMissingOrBrokenStartSaveIsRefusedAndTheMissionGoesOn) {
  ASSERT_TRUE(Load(Compound()));
  std::vector<uint8_t> good;
  ASSERT_TRUE(files::ReadAll(kMissionStartSaveName, good));
  game->cheatFlags = CHEAT_INVISIBLE;
  Frames(9);
  level().player->position += Vec2(32.0f, 0.0f);
  const std::string before = Dump(level());
  std::vector<uint8_t> foreign = good, gone = good, longer = good;
  foreign[1] = 'X';
  std::memcpy(gone.data() + 4, "maps\\gone.map", 14);
  longer.push_back(0);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: no file at all
  } cases[] = {{"no start save", {}},
               {"a start save cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
               {"a foreign magic", foreign},
               {"a mission whose map is gone", gone},
               {"a byte too many", longer}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(dir.File("user/save/missionstart.sav").c_str());
    if (!c.bytes.empty()) {
      ASSERT_TRUE(files::WriteAtomic(kMissionStartSaveName, c.bytes));
    }
    EXPECT_FALSE(level().RestartMission());
    EXPECT_EQ(Dump(level()), before);
    EXPECT_EQ(game->gameTicks, 9u);
    EXPECT_EQ(game->cheatFlags, uint32_t(CHEAT_INVISIBLE));
  }
  ASSERT_TRUE(files::WriteAtomic(kMissionStartSaveName, good));
  EXPECT_TRUE(level().RestartMission());
}

TEST_F(QuickSaveTest, TheDeathMessageOffersWhatThereIsToGoBackToAndNRestarts) {
  // What the message offers follows the files there are.
  const struct {
    bool start, quick;
    const char* text;
  } offers[] = {
      {true, false, "sie sind tot. schade.\n\nenter: hauptmen\xFC\nn: mission neu beginnen"},
      {true, true,
       "sie sind tot. schade.\n\nenter: hauptmen\xFC\nn: mission neu beginnen\nf7: quicksave laden"},
      {false, true, "sie sind tot. schade.\n\nenter: hauptmen\xFC\nf7: quicksave laden"},
      {false, false, "sie sind tot. schade.\n\nenter: hauptmen\xFC"},
  };
  for (const auto& o : offers) {
    SCOPED_TRACE(o.text);
    ASSERT_TRUE(Load(Compound()));
    if (o.quick) {
      ASSERT_TRUE(level().QuickSave());
    }
    if (!o.start) std::remove(dir.File("user/save/missionstart.sav").c_str());
    if (!o.quick) std::remove(dir.File("user/save/quick.sav").c_str());
    level().player->TakeDamage(1000.0f, nullptr);
    ASSERT_EQ(level().CheckGoal(), 1);
    ASSERT_TRUE(level().HasMessageBox());
    EXPECT_STREQ(level().messageBox->text, o.text);
  }

  // N with no start save: the message stays and says why.
  level().OnKey(kRestartKey);
  EXPECT_TRUE(level().HasMessageBox());
  EXPECT_EQ(level().result, RESULT_PLAYER_DEAD);
  EXPECT_STREQ(level().messages[0].text, "KONNTE NICHT LADEN");

  // With one, N brings the agent back to the start, alive, and the message is gone.
  ASSERT_TRUE(Load(Compound()));
  const Vec2 start = level().player->position;
  level().player->position += Vec2(64.0f, 0.0f);
  level().player->TakeDamage(1000.0f, nullptr);
  level().CheckGoal();
  level().OnKey(kRestartKey);
  EXPECT_FALSE(level().HasMessageBox());
  EXPECT_EQ(level().result, RESULT_RUNNING);
  EXPECT_TRUE(level().player->Alive());
  EXPECT_EQ(level().player->position, start);

  // Only the death offers it: N in another end message does nothing.
  level().EndMission("geschafft", RESULT_ACCOMPLISHED);
  level().player->position += Vec2(64.0f, 0.0f);
  level().OnKey(kRestartKey);
  EXPECT_TRUE(level().HasMessageBox());
  EXPECT_EQ(level().result, RESULT_ACCOMPLISHED);
  EXPECT_EQ(level().player->position, start + Vec2(64.0f, 0.0f));
}

TEST_F(QuickSaveTest, AQuickSaveThatCannotBeWrittenKeepsTheOldOne) {
  ASSERT_TRUE(Load(Compound()));
  std::vector<uint8_t> old = SaveBytes();
  // The new file cannot take the place of the old one: a folder stands where its temporary file goes.
  ASSERT_TRUE(files::MakeFolders(dir.File("user/save/quick.sav.tmp")));
  level().player->position += Vec2(32.0f, 0.0f);
  EXPECT_FALSE(level().QuickSave());
  std::vector<uint8_t> now;
  ASSERT_TRUE(files::ReadAll(kQuickSaveName, now));
  EXPECT_EQ(now, old);
}

// Where each record of a save made by Busy() starts: the header's fields, then the player, creatures and
// projectiles, each a tag followed by its record.
struct Layout {
  std::vector<size_t> boundaries;
  size_t player = 0;                // the player's tag
  std::vector<size_t> creatures;    // each creature's tag
  std::vector<size_t> projectiles;  // each projectile's tag
};

Layout LayoutOf(const Level& l) {
  Layout out;
  out.boundaries = {4, 68, 72, 76, 84, 88, 284, 288, 292};
  size_t at = 292;
  auto add = [&](auto& obj, std::vector<size_t>* list) {
    if (list) list->push_back(at);
    ByteWriter w;
    obj.Save(w);
    out.boundaries.push_back(at + 4);
    at += 4 + w.data.size();
    out.boundaries.push_back(at);
  };
  out.player = at;
  add(*l.player, nullptr);
  for (const auto& c : l.creatures) add(*c, &out.creatures);
  for (const auto& p : l.projectiles)
    if (p->TypeTag() != TYPE_NONE) add(*p, &out.projectiles);
  return out;
}

void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  std::memcpy(b.data() + at, &v, 4);
}
void PutF32(std::vector<uint8_t>& b, size_t at, float v) {
  std::memcpy(b.data() + at, &v, 4);
}

TEST_F(QuickSaveTest, DamagedSavesAreRefusedWholeAndTheMissionGoesOn) {
  Busy();
  const Layout at = LayoutOf(level());
  const std::vector<uint8_t> good = SaveBytes();
  ASSERT_EQ(at.boundaries.back(), good.size());
  // The Level that every refused load must leave untouched: some frames on from the save.
  Frames(7);
  const std::string runningDump = Dump(level());
  const uint32_t ticks = game->gameTicks;
  const int32_t mission = game->currentMission;
  const int32_t seed = level().randomSeed;

  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  for (size_t cut : at.boundaries) {
    if (cut == good.size()) continue;
    for (size_t n : {cut - 1, cut, cut + 1})
      if (n < good.size())
        cases.push_back({"cut at " + std::to_string(n), {good.begin(), good.begin() + long(n)}});
  }
  auto patched = [&](std::string what, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({std::move(what), std::move(b)});
  };
  const size_t guard = at.creatures[1], boss = at.creatures[3];
  const size_t creatureRecord = 4, playerRecord = at.player + 4;
  patched("a foreign magic", [](auto& b) { b[0] = 'X'; });
  patched("a byte too many", [](auto& b) { b.push_back(0); });
  patched("a map that is gone", [](auto& b) { std::memcpy(b.data() + 4, "maps\\gone.map", 14); });
  patched("a map outside the data", [](auto& b) { std::memcpy(b.data() + 4, "..\\test.map", 12); });
  patched("a mission index of 30", [](auto& b) { PutI32(b, 72, 30); });
  patched("a mission index of -1", [](auto& b) { PutI32(b, 72, -1); });
  patched("a camera of NaN", [](auto& b) { PutF32(b, 76, std::nanf("")); });
  patched("a free camera of 2", [](auto& b) { PutI32(b, 84, 2); });
  patched("an air strike in state 7", [](auto& b) { PutI32(b, 88, 7); });
  patched("a bomb with a fuse of 99", [](auto& b) { PutI32(b, 88 + 36 + 12, 99); });
  patched("a bomb with a fuse of 31", [](auto& b) { PutI32(b, 88 + 36 + 12, 31); });
  patched("151 still frames", [](auto& b) { PutI32(b, 88 + 12, 151); });
  patched("a bomb far off the map", [](auto& b) { PutF32(b, 88 + 36 + 4, 1e9f); });
  patched("a million creatures", [](auto& b) { PutI32(b, 284, 1000000); });
  patched("one creature more than there are", [](auto& b) { PutI32(b, 284, 6); });
  patched("one shot fewer than there are", [](auto& b) { PutI32(b, 288, 3); });
  patched("an unknown creature kind", [&](auto& b) { PutI32(b, guard, 9); });
  patched("an unknown shot", [&](auto& b) { PutI32(b, at.projectiles[2], 2); });
  patched("a phaser beam's tag", [&](auto& b) { PutI32(b, at.projectiles[0], -1); });
  patched("the player far outside the map", [&](auto& b) { PutF32(b, playerRecord + 4, -5000.0f); });
  patched("a creature at an infinite place",
          [&](auto& b) { PutF32(b, guard + creatureRecord + 8, INFINITY); });
  patched("an animation step past the frames", [&](auto& b) { PutI32(b, boss + creatureRecord + 28, 40); });
  patched("a negative animation step", [&](auto& b) { PutI32(b, playerRecord + 28, -2); });
  patched("a drawn frame past the frames", [&](auto& b) { PutI32(b, playerRecord + 24, 1000); });
  patched("negative money in the agent's pocket", [&](auto& b) { PutI32(b, playerRecord + 36 + 100, -5); });
  patched("a guard post off the grid", [&](auto& b) { PutI32(b, at.creatures[2] - 4, 20); });
  patched("a shot at warp speed", [&](auto& b) { PutF32(b, at.projectiles[0] + 4 + 8, 1e7f); });

  for (const Case& c : cases) {
    EXPECT_FALSE(level().QuickLoadFromBytes(c.bytes)) << c.what;
    ASSERT_NE(game->level, nullptr) << c.what;
    EXPECT_EQ(Dump(level()), runningDump) << c.what;
    EXPECT_EQ(game->gameTicks, ticks) << c.what;
    EXPECT_EQ(game->currentMission, mission) << c.what;
    EXPECT_EQ(level().randomSeed, seed) << c.what;
  }
  // The file the cases were cut from loads, and so does every value at the edge of what a game can hold:
  // the last mission, the free camera on, the jet gone, a bomb armed this very frame, the strike's 150th
  // still frame.
  EXPECT_TRUE(level().QuickLoadFromBytes(good));
  const struct {
    const char* what;
    size_t at;
    int32_t value;
  } limits[] = {{"the last mission", 72, 29},
                {"the first mission", 72, 0},
                {"the free camera on", 84, 1},
                {"the jet gone", 88, 2},
                {"a bomb just armed", 88 + 36 + 12, 30},
                {"150 still frames", 88 + 12, 150}};
  for (const auto& l : limits) {
    std::vector<uint8_t> b = good;
    PutI32(b, l.at, l.value);
    EXPECT_TRUE(level().QuickLoadFromBytes(b)) << l.what;
  }
}

TEST_F(QuickSaveTest, NamesThatFillTheirFieldsComeBackWhole) {
  // A waypoint's name fills the 16 bytes of its field without a terminator when it has 16 characters, and
  // keeps one with 15; a map's game name has at most 63 characters, the most its 64-byte field holds
  // with a terminator.
  const std::string longestMap(63 - 9, 'm');
  struct Case {
    std::string map;
    size_t nameLength;
  };
  const Case cases[] = {{"test", 15}, {"test", 16}, {longestMap, 15}, {longestMap, 16}};
  for (const Case& c : cases) {
    const std::string first = "a" + std::string(c.nameLength - 1, 'x');
    const std::string second = "b" + std::string(c.nameLength - 1, 'x');
    MapSpec m = Compound();
    // Written with the names cut to 15 characters, then given their 16th in the file.
    m.waypoints = {{first.substr(0, 15), 6, 2, second.substr(0, 15)},
                   {second.substr(0, 15), 2, 2, first.substr(0, 15)}};
    m.creatures[0].waypoint = first.substr(0, 15);
    std::vector<uint8_t> bytes = fixtures::MapBytes(m);
    if (c.nameLength == 16) {
      for (const std::string& name : {first, second}) {
        const std::string cut = name.substr(0, 15) + std::string(1, '\0');
        for (auto at = std::search(bytes.begin(), bytes.end(), cut.begin(), cut.end()); at != bytes.end();
             at = std::search(at + 16, bytes.end(), cut.begin(), cut.end()))
          at[15] = uint8_t(name[15]);
      }
    }
    const std::string gameName = "maps\\" + c.map + ".map";
    const std::string what = gameName + " with waypoint names of " + std::to_string(c.nameLength);
    ASSERT_TRUE(fixtures::LoadTestLevel(m, "none")) << what;
    files::PutMemoryFile(gameName, bytes);
    ASSERT_TRUE(level().Load(gameName.c_str())) << what;
    Level& l = level();
    ASSERT_EQ(std::string(l.mapName), gameName) << what;
    AiCreature& patrol = *l.creatures[0];
    ASSERT_NE(patrol.waypoint, nullptr) << what;
    ASSERT_EQ(std::string(patrol.waypoint->name), first) << what;
    patrol.waypoint = l.FindWaypoint(second.c_str());
    ASSERT_TRUE(l.QuickSave()) << what;
    patrol.waypoint = nullptr;
    ASSERT_TRUE(l.QuickLoad()) << what;
    EXPECT_EQ(std::string(l.mapName), gameName) << what;
    ASSERT_NE(l.creatures[0]->waypoint, nullptr) << what;
    EXPECT_EQ(std::string(l.creatures[0]->waypoint->name), second) << what;
  }
}

}  // namespace
