#include <gtest/gtest.h>

#include <algorithm>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "frontend/pda_message_box.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/firearms.h"

namespace {

using fixtures::MapSpec;

MapSpec Arena(int goal) {
  MapSpec m;
  m.rows.assign(20, std::string(30, '.'));
  m.startCol = 2;
  m.startRow = 2;
  m.goal = goal;
  return m;
}

class MissionTest : public LevelTest {
 protected:
  void Still() {
    for (auto& c : level().creatures) c->state = STATE_IDLE;
  }
  std::string Box() { return level().messageBox ? level().messageBox->text : std::string(); }
};

TEST_F(MissionTest, GoalsEndWithTheirTextsAndResults) {
  struct Case {
    int goal;
    std::vector<fixtures::MapPlacement> creatures;
    int kill;  // index of the creature to kill, -1 none
    int expected;
    const char* text;
  } cases[] = {
      {GOAL_ELIMINATE_ALL,
       {},
       -1,
       RESULT_ACCOMPLISHED,
       "alle gegner sind ausgeschaltet - sie haben es geschafft!"},
      {GOAL_ELIMINATE_ALL,
       {{0, 20, 10, 0, ""}},
       0,
       RESULT_ACCOMPLISHED,
       "alle gegner sind ausgeschaltet - sie haben es geschafft!"},
      {GOAL_ELIMINATE_ALL, {{0, 20, 10, 0, ""}}, -1, RESULT_RUNNING, ""},
      {GOAL_KILL_TARGET,
       {{0, 25, 15, 0, ""}, {0, 20, 10, 0, ""}},
       1,
       RESULT_ACCOMPLISHED,
       "ihr ziel ist tot - sie haben es geschafft!"},
      {GOAL_KILL_TARGET, {{0, 25, 15, 0, ""}, {0, 20, 10, 0, ""}}, 0, RESULT_RUNNING, ""},
      {GOAL_RESCUE_HOSTAGE, {{4, 20, 10, 0, ""}}, 0, RESULT_FAILED, "die geisel ist tot. alles ist vorbei."},
      {GOAL_RESCUE_HOSTAGE, {}, -1, RESULT_RUNNING, ""},  // no hostage: it cannot end by its goal
  };
  for (const Case& c : cases) {
    MapSpec m = Arena(c.goal);
    m.creatures = c.creatures;
    m.zoneLeft = 20;
    m.zoneTop = 10;
    m.zoneRight = 22;
    m.zoneBottom = 12;
    if (c.goal == GOAL_RESCUE_HOSTAGE) m.zoneLeft = m.zoneTop = m.zoneRight = m.zoneBottom = 0;
    ASSERT_TRUE(Load(m));
    Still();
    if (c.kill >= 0) level().creatures[size_t(c.kill)]->TakeDamage(100, nullptr);
    Frames(119);  // the goal is looked at only on every 120th tick
    EXPECT_EQ(level().result, RESULT_RUNNING) << c.goal << " " << c.kill;
    EXPECT_EQ(Box(), "");
    Frames(1);
    EXPECT_EQ(level().result, c.expected) << c.goal << " " << c.kill;
    EXPECT_EQ(Box(), c.text);
  }
  // And again 120 ticks later: an enemy that dies after the first check is seen at tick 240, not before.
  MapSpec m = Arena(GOAL_ELIMINATE_ALL);
  m.creatures = {{0, 20, 10, 0, ""}};
  ASSERT_TRUE(Load(m));
  Still();
  Frames(120);
  ASSERT_EQ(level().result, RESULT_RUNNING);
  level().creatures[0]->TakeDamage(100, nullptr);
  Frames(119);
  EXPECT_EQ(level().result, RESULT_RUNNING);
  Frames(1);
  EXPECT_EQ(game->gameTicks, 240u);
  EXPECT_EQ(level().result, RESULT_ACCOMPLISHED);
}

TEST_F(MissionTest, TheHostageInTheZoneWinsAndAPlayerDeathComesFirst) {
  MapSpec m = Arena(GOAL_RESCUE_HOSTAGE);
  m.creatures = {{4, 10, 10, 0, ""}};
  m.zoneLeft = 10;
  m.zoneTop = 10;
  m.zoneRight = 11;
  m.zoneBottom = 11;
  ASSERT_TRUE(Load(m));
  ASSERT_EQ(level().target, level().creatures[0].get());
  Frames(120);
  EXPECT_EQ(level().result, RESULT_ACCOMPLISHED);
  EXPECT_EQ(Box(), "sie haben die geisel gerettet!");

  MapSpec e = Arena(GOAL_ELIMINATE_ALL);
  e.creatures = {{0, 20, 10, 0, ""}};
  ASSERT_TRUE(Load(e));
  Still();
  Frames(100);
  level().creatures[0]->TakeDamage(100, nullptr);
  level().player->TakeDamage(100, nullptr);
  Frames(19);
  EXPECT_EQ(level().result, RESULT_RUNNING);
  Frames(1);
  EXPECT_EQ(level().result, RESULT_PLAYER_DEAD);
  EXPECT_EQ(Box().rfind("sie sind tot. schade.\n", 0), 0u) << Box();  // then the keys that go on from it
}

TEST_F(MissionTest, ThePdaBoxTakesEnterOrF7AndIgnoresOtherKeys) {
  ASSERT_TRUE(Load(Arena(GOAL_ELIMINATE_ALL)));
  level().EndMission("sie haben es geschafft", RESULT_ACCOMPLISHED);
  level().OnKey('1');
  level().OnKey(VK_ESCAPE);
  EXPECT_TRUE(level().HasMessageBox());
  EXPECT_EQ(game->pendingMenuScript[0], 0);
  level().OnKey(VK_RETURN);
  EXPECT_FALSE(level().HasMessageBox());
  level().EndMission("x", RESULT_ACCOMPLISHED);
  level().OnKey(VK_F7);
  EXPECT_FALSE(level().HasMessageBox());
}

TEST_F(MissionTest, PdaBoxTypesItsTextAndBlinks) {
  ASSERT_TRUE(Load(Arena(GOAL_ELIMINATE_ALL)));
  // A font of one glyph per character of the message, each 4 pixels wide with its first column lit.
  const std::string message = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  fixtures::PutFont("menu\\smallfont.spr", "menu\\smallfont.cnt", message, 4, 3,
                    fixtures::FilePixel(0, 255, 0));
  game->smallFont = std::make_unique<Font>();
  ASSERT_EQ(game->smallFont->Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours), 1);
  const int before = Plays();
  PdaMessageBox box(message.c_str());
  EXPECT_EQ(Plays(), before + 1);  // the beep, once
  EXPECT_EQ(box.position.x, 320 - 150);
  EXPECT_EQ(box.position.y, 240 - 170);
  auto s = Surface();
  const uint16_t green = PackColour(game->colours, 0, 255, 0);
  for (int age = 0; age < 90; ++age) {
    s.assign(s.size(), 0);
    box.Draw(s.data(), 640, 480);
    EXPECT_EQ(s[388 * 640 + 218] == PackColour(game->colours, 255, 0, 0), (age / 10) % 2 == 1) << age;
    // The characters typed so far, read off the first glyph row of the text box at (194, 116).
    int typed = 0;
    while (typed < int(message.size()) && s[117 * 640 + 194 + 4 * typed] == green) ++typed;
    EXPECT_EQ(typed, std::min(age / 2, int(message.size()))) << age;  // one more every second frame
    EXPECT_NE(s[117 * 640 + 194 + 4 * typed], green) << age;
  }
  EXPECT_EQ(box.age, 90);
}

TEST_F(MissionTest, TheEndsBoxAndTheAgentsWeaponsAreReadWithTheMap) {
  game->campaign.owned[SLOT_KNIFE] = 1;
  ASSERT_TRUE(Load(Arena(GOAL_ELIMINATE_ALL)));
  // Their files break after the load: the frames that open the box or take up the knife read nothing.
  for (const char* name : {"menu\\pda.spr", "menu\\pda_blink.spr", "sound\\beep.wav", "sound\\swoosh2.wav"})
    files::PutMemoryFile(name, {});
  const int before = Plays();
  level().EndMission("x", RESULT_ACCOMPLISHED);
  ASSERT_TRUE(level().HasMessageBox());
  EXPECT_EQ(Plays(), before + 1);  // the beep
  const PdaMessageBox& box = *level().messageBox;
  EXPECT_EQ(box.pdaSprite->width, 300);
  EXPECT_EQ(box.blinkSprite->width, 8);
  EXPECT_EQ(box.position.x, 320 - 150);
  ASSERT_TRUE(level().player->CreateWeapon(SLOT_KNIFE));
  EXPECT_EQ(level().player->weapon->Use(), 1);
  EXPECT_EQ(Plays(), before + 2);  // the swoosh
  // A box opened without the pictures read ahead reads them then: broken files are empty pictures.
  PdaMessageBox late("y");
  EXPECT_EQ(late.pdaSprite->width, 0);
  EXPECT_EQ(late.position.x, 320);
}

class AirStrikeTest : public MissionTest {
 protected:
  // The zone: columns 10..12, rows 3..14, with a wall across it at row 5 that catches the laser aim;
  // the player south of it with the designator.
  void LoadStrike(const std::vector<fixtures::MapPlacement>& creatures = {}) {
    MapSpec m = Arena(GOAL_AIR_STRIKE);
    m.creatures = creatures;
    m.rows[5].replace(10, 3, "###");
    m.startCol = 11;
    m.startRow = 18;
    m.zoneLeft = 10;
    m.zoneTop = 3;
    m.zoneRight = 12;
    m.zoneBottom = 14;
    ASSERT_TRUE(Load(m));
    Player& p = *level().player;
    ASSERT_EQ(p.equipment.owned[SLOT_DESIGNATOR], 1);
    ASSERT_EQ(p.CreateWeapon(SLOT_DESIGNATOR), 1);
    static_cast<TargetDesignator*>(p.weapon.get())->on = 1;
    p.angle = 0.0f;
  }
};

TEST_F(AirStrikeTest, AStillAimPointFor150FramesBringsTheJet) {
  LoadStrike();
  Level& l = level();
  Frames(100);
  EXPECT_EQ(l.airStrike.stillFrames, 99);
  auto* designator = static_cast<TargetDesignator*>(l.player->weapon.get());
  designator->on = 0;  // switching the designator off for one frame starts the count again
  Frames(1);
  EXPECT_EQ(l.airStrike.stillFrames, 0);
  designator->on = 1;
  Frames(100);
  EXPECT_GE(l.airStrike.stillFrames, 99);
  l.player->Turn(1.0f);  // any movement of the aim point starts the count again
  Frames(1);
  EXPECT_EQ(l.airStrike.stillFrames, 0);
  Frames(149);
  EXPECT_EQ(l.airStrike.stillFrames, 149);
  EXPECT_EQ(l.airStrike.state, STRIKE_WAITING);
  EXPECT_EQ(l.airStrike.jet, nullptr);
  Frames(1);
  EXPECT_EQ(l.airStrike.stillFrames, 150);
  EXPECT_EQ(l.airStrike.state, STRIKE_JET_FLYING);
  EXPECT_NE(l.airStrike.jet, nullptr);
  EXPECT_EQ(l.airStrike.jetPosition.x, (10 + 12 + 1) * 16.0f);
  // It appears 200 pixels above the map and has flown its first 8 pixels in the same frame.
  EXPECT_EQ(l.airStrike.jetPosition.y, -200.0f + 8.0f);
  EXPECT_EQ(l.airStrike.jetVelocity, Vec2(0.0f, 8.0f));
  EXPECT_EQ(l.airStrike.jetFrames, 1);
}

// Fire as the player holds it: Ctrl (a controller's trigger arrives as Ctrl) or, with mouse control, the
// left button.
void HoldFire(bool mouse, bool held) {
  game->keyDown[VK_CONTROL] = (held && !mouse) ? 1 : 0;
  game->mouseButtons = (held && mouse) ? platform::MOUSE_LEFT : 0;
}

TEST_F(AirStrikeTest, APressSwitchesTheDesignatorOnOnceHoweverLongFireIsHeld) {
  struct Case {
    const char* how;
    int heldFrames;
    bool mouse;
  } cases[] = {{"a tap", 1, false}, {"Ctrl held", 400, false}, {"the mouse button held", 400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LoadStrike();
    Level& l = level();
    auto* designator = static_cast<TargetDesignator*>(l.player->weapon.get());
    designator->on = 0;
    if (c.mouse) game->options |= OPTION_MOUSE;
    int calledIn = -1;
    for (int f = 1; f <= 200; ++f) {
      HoldFire(c.mouse, f <= c.heldFrames);
      Frames(1);
      ASSERT_EQ(designator->on, 1) << "frame " << f;  // on from the press, and held fire never turns it off
      if (calledIn < 0 && l.airStrike.state == STRIKE_JET_FLYING) calledIn = f;
    }
    HoldFire(c.mouse, false);
    game->options &= ~uint32_t(OPTION_MOUSE);
    // Switched on after the first frame's drawing, its aim point taken in the second, then 150 still.
    EXPECT_EQ(calledIn, 152);
  }
}

TEST_F(AirStrikeTest, OnlyAFreshPressAfterTheCycleSwitchesTheDesignatorOff) {
  // A second press 14 frames after the first falls inside the designator's cycle; at 15 it counts.
  for (int gap : {14, 15}) {
    SCOPED_TRACE(gap);
    LoadStrike();
    auto* designator = static_cast<TargetDesignator*>(level().player->weapon.get());
    designator->on = 0;
    HoldFire(false, true);
    Frames(1);
    HoldFire(false, false);
    ASSERT_EQ(designator->on, 1);
    Frames(gap - 1);
    HoldFire(false, true);
    Frames(1);
    HoldFire(false, false);
    EXPECT_EQ(designator->on, gap >= 15 ? 0 : 1);
  }
  // Taking the designator in hand while fire is held (the knife stabbing away) is no press.
  LoadStrike();
  Player& p = *level().player;
  p.equipment.owned[SLOT_KNIFE] = 1;
  ASSERT_EQ(p.CreateWeapon(SLOT_KNIFE), 1);
  HoldFire(false, true);
  Frames(3);
  level().OnKey('7');
  auto* designator = static_cast<TargetDesignator*>(p.weapon.get());
  ASSERT_NE(designator, nullptr);
  Frames(40);
  EXPECT_EQ(designator->on, 0);
  HoldFire(false, false);
  Frames(1);
  HoldFire(false, true);
  Frames(1);
  HoldFire(false, false);
  EXPECT_EQ(designator->on, 1);
}

TEST_F(AirStrikeTest, TheGaugeFillsAColumnPerStillFrameAndTheCallIsHeard) {
  files::PutMemoryFile(kStrikeCalledSound, fixtures::SimpleWave());
  LoadStrike();
  Level& l = level();
  auto* designator = static_cast<TargetDesignator*>(l.player->weapon.get());
  // One row through the gauge's columns: column n (x 10 + n) lit once n frames have been still.
  const int y = kHudTop + 8, firstColumn = 10;
  const uint16_t unlit = PackColour(game->colours, 12, 44, 20);
  const uint16_t glass = PackColour(game->colours, 4, 16, 8);
  auto litColumns = [&] {
    if (display.Pixel(firstColumn - 1, y) != glass) return -1;  // no gauge
    int n = 0;
    while (n < 150 && display.Pixel(firstColumn + n, y) != unlit) ++n;
    for (int x = firstColumn + n; x < firstColumn + 150; ++x)
      if (display.Pixel(x, y) != unlit) return -2;  // not filled from the left
    return n;
  };
  auto quietPlays = [&] {
    int n = 0;
    for (const auto& call : *soundDevice.log)
      n += call.kind == platform::headless::SoundCall::Play && !call.loop;
    return n;
  };
  Frames(1);  // the aim point is taken
  EXPECT_EQ(litColumns(), 0);
  Frames(100);
  EXPECT_EQ(l.airStrike.stillFrames, 100);
  EXPECT_EQ(litColumns(), 100);
  l.player->Turn(1.0f);  // moving the aim point empties it
  Frames(1);
  EXPECT_EQ(litColumns(), 0);
  const int before = quietPlays();
  Frames(149);
  EXPECT_EQ(l.airStrike.stillFrames, 149);
  EXPECT_EQ(litColumns(), 149);
  EXPECT_EQ(l.airStrike.state, STRIKE_WAITING);
  EXPECT_EQ(quietPlays(), before);
  Frames(1);
  EXPECT_EQ(l.airStrike.state, STRIKE_JET_FLYING);
  EXPECT_EQ(litColumns(), 150);  // full while the jet is on its way
  EXPECT_EQ(quietPlays(), before + 1);
  designator->on = 0;
  Frames(1);
  EXPECT_EQ(litColumns(), -1);  // switched off: no gauge

  // Away from the zone the gauge stays empty however still the aim; off, there is none.
  LoadStrike();
  level().player->angle = 180.0f;
  Frames(60);
  EXPECT_EQ(level().airStrike.stillFrames, 0);
  EXPECT_EQ(litColumns(), 0);
  static_cast<TargetDesignator*>(level().player->weapon.get())->on = 0;
  Frames(1);
  EXPECT_EQ(litColumns(), -1);
}

TEST_F(AirStrikeTest, BombsFallEveryFourFramesLayRubbleAndTheMissionWaitsForTheLast) {
  // A hostage (it only ever turns) 90 pixels beside the path of the sixth bomb, dropped at y 280: only
  // that bomb reaches it (R = 96 for the 128-pixel explosion), with (96 - 90) / 96 of the power of 800.
  LoadStrike({{4, 14, 8, 0, ""}});
  Level& l = level();
  AiCreature& witness = *l.creatures[0];
  witness.position = Vec2(368.0f + 90.0f, 280.0f);
  witness.health = 1000.0f;
  Frames(151);
  ASSERT_EQ(l.airStrike.state, STRIKE_JET_FLYING);
  ASSERT_EQ(l.camera.y, 160.0f);
  int jetGoneAt = -1;
  int maxActive = 0, armed = 0;
  std::vector<int> armedAt;
  int lastActive = 0;
  for (int f = 0; f < 400 && l.result == RESULT_RUNNING; ++f) {
    Frames(1);
    int active = 0;
    for (const Bomb& b : l.airStrike.bombs) {
      active += b.active;
      if (b.active && b.fuse == 29) {  // armed in this frame (and one frame of its fuse gone)
        ++armed;
        armedAt.push_back(f);
      }
    }
    if (active > maxActive) maxActive = active;
    if (jetGoneAt < 0 && l.airStrike.state == STRIKE_JET_GONE) jetGoneAt = l.airStrike.jetFrames;
    if (active > 0) lastActive = f;
    if (l.result != RESULT_RUNNING) {
      EXPECT_EQ(l.airStrike.state, STRIKE_JET_GONE);
      EXPECT_GT(f, lastActive);  // success only after the last bomb went off
    }
  }
  EXPECT_EQ(armed, 12);  // one per tile row of the zone
  EXPECT_FLOAT_EQ(witness.health, 1000.0f - 800.0f * 6.0f / 96.0f);
  // The jet is gone in the frame whose drawn top edge, -200 + 8n - 32 - 160 for the n-th frame of its
  // flight, reaches (20 rows + 5) * 32 = 800: n = 149, after which it has flown 150 frames.
  EXPECT_EQ(jetGoneAt, 150);
  EXPECT_LE(maxActive, 8);
  for (size_t i = 1; i < armedAt.size(); ++i) EXPECT_EQ(armedAt[i] - armedAt[i - 1], 4);
  EXPECT_EQ(l.result, RESULT_ACCOMPLISHED);
  for (int row = 3; row <= 14; ++row)
    for (int col = 10; col <= 12; ++col) EXPECT_TRUE(l.TileFlagsAt(TilePos(col, row)) & TILE_RUBBLE) << row;
  EXPECT_FALSE(l.TileFlagsAt(TilePos(9, 5)) & TILE_RUBBLE);
}

TEST_F(AirStrikeTest, TheJetFallsSilentWhenItsMissionGoesAway) {
  const struct {
    const char* name;
    void (*end)();
    bool silent;
  } rows[] = {
      {"the mission is ended", [] { game->level.reset(); }, true},
      {"the Level is cleared", [] { game->level->Clear(); }, true},
      {"another map is loaded", [] { ASSERT_TRUE(game->level->Load("maps\\test.map")); }, true},
      {"a map that cannot be loaded: the strike goes on", [] { game->level->Load("maps\\none.map"); }, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LoadStrike();
    Frames(151);
    ASSERT_EQ(level().airStrike.state, STRIKE_JET_FLYING);
    int jet = 0;  // the buffer that plays in a loop
    for (const auto& call : *soundDevice.log)
      if (call.kind == platform::headless::SoundCall::Play && call.loop) jet = call.buffer;
    ASSERT_NE(jet, 0);
    soundDevice.log->clear();
    row.end();
    bool stopped = false;
    for (const auto& call : *soundDevice.log)
      stopped = stopped || (call.buffer == jet && call.kind == platform::headless::SoundCall::Stop);
    EXPECT_EQ(stopped, row.silent);
  }
}
}  // namespace
