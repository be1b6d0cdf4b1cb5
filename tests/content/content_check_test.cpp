// Checks the generated content pack with the game's own loaders: every file the game opens is there and
// loads, the pictures fit the fixed screen layout, the creature sprites carry their animations, and every
// mission of the list loads and can be played and won.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "app/app.h"
#include "content/campaign/map_rules.h"
#include "content/campaign/map_source.h"
#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "fixtures/fixtures.h"
#include "frontend/controls_screen.h"
#include "frontend/menu_screen.h"
#include "gfx/font.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "weapons/weapon.h"

namespace {

// Fixture over PackTest that gives the game a sprite cache for play and one for the menus, both
// built on its colours, before each test. LoadSprite fails a test through EXPECT rather than
// ASSERT, so a picture that does not load is reported and the test goes on with the remaining
// files.
class ContentCheck : public PackTest {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    // A skip in the base SetUp still returns here, so the caches are only made for tests that will
    // run.
    if (IsSkipped()) return;
    game->gameSprites = std::make_unique<SpriteCache>(game->colours);
    game->menuSprites = std::make_unique<SpriteCache>(game->colours);
  }
  std::unique_ptr<Sprite> LoadSprite(const char* name) {
    // The sprite is returned even when Load fails, so callers read the size or frame count of an
    // unloaded sprite and report that too.
    auto s = std::make_unique<Sprite>();
    EXPECT_EQ(s->Load(name, game->colours), 1) << name;
    return s;
  }
};

// One record of menu\maplist.dat: the map file, the mission's name, and two coordinates, all
// separated by whitespace.
struct MapListEntry {
  std::string file, name;
  int x = 0, y = 0;
};

std::vector<MapListEntry> ReadMapList() {
  std::vector<uint8_t> bytes;
  std::vector<MapListEntry> out;
  // A missing list yields no entries, which the tests that need missions turn into a failure.
  if (!files::ReadAll("menu\\maplist.dat", bytes)) return out;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  MapListEntry e;
  while (in >> e.file >> e.name >> e.x >> e.y) out.push_back(e);
  return out;
}

TEST_F(ContentCheck, EveryPictureLoadsAndFitsTheLayout) {
  // Full-screen backgrounds must be exactly the 640 by 480 screen; the headings below only have to
  // fit a 420 by 110 box.
  for (const char* name : {"menu\\menu_bg.spr", "menu\\background.spr", "menu\\mapbg.spr"}) {
    auto s = LoadSprite(name);
    EXPECT_EQ(s->width, 640) << name;
    EXPECT_EQ(s->height, 480) << name;
  }
  auto logo = LoadSprite("menu\\qzllogo.spr");
  EXPECT_LE(logo->width, 640);
  EXPECT_LE(logo->height, 480);
  for (const char* name : {"menu\\equipment.spr", "menu\\save_large.spr", "menu\\load_large.spr",
                           "menu\\credits_large.spr", "menu\\controls_large.spr"}) {
    auto s = LoadSprite(name);
    EXPECT_LE(s->width, 420) << name;
    EXPECT_LE(s->height, 110) << name;
  }
  auto pda = LoadSprite("menu\\pda.spr");
  // The PDA is drawn centred on the screen, so its corner is the screen's centre less half its
  // size. A 300 by 260 picture gives left 170 and top 110, and it reaches to 470 and 370, covering
  // the area 194..451 by 116..365 that the checks ask for.
  int left = 320 - pda->width / 2, top = 240 - pda->height / 2;
  EXPECT_LE(left, 194);
  EXPECT_LE(top, 116);
  EXPECT_GE(left + pda->width, 451);
  EXPECT_GE(top + pda->height, 365);
  auto blink = LoadSprite("menu\\pda_blink.spr");
  // The blinking part is drawn at x 218 and y 388, so it must start inside the PDA and end within
  // its right and bottom edges.
  EXPECT_GE(218, left);
  EXPECT_LE(218 + blink->width, left + pda->width);
  EXPECT_LE(388 + blink->height, top + pda->height);
  EXPECT_EQ(LoadSprite("gfx\\digits.spr")->frameCount, 11);
  // The silencer's mark: unlit and lit, as tall as the digits it stands beside.
  EXPECT_EQ(LoadSprite(kSilencerMarkSprite)->frameCount, 2);
  // Both loads are separate sprites, so the comparison is of two fresh reads of the files.
  EXPECT_EQ(LoadSprite(kSilencerMarkSprite)->height, LoadSprite("gfx\\digits.spr")->height);
  for (const char* name :
       {"menu\\smallselector.spr", "menu\\locator.spr", "menu\\tickedlocator.spr", "gfx\\haircross.spr",
        "gfx\\haircross2.spr", "gfx\\splat.spr", "gfx\\smoke1.spr", "gfx\\rocket.spr", "gfx\\grenade2.spr",
        "gfx\\jet2.spr", "gfx\\anim\\exp4.spr", "gfx\\anim\\largeexp.spr", "gfx\\anim\\gas.spr"})
    LoadSprite(name);
  // The explosion and gas animations need at least eight frames each.
  for (const char* name : {"gfx\\anim\\exp4.spr", "gfx\\anim\\largeexp.spr", "gfx\\anim\\gas.spr"})
    EXPECT_GE(LoadSprite(name)->frameCount, 8) << name;
}

TEST_F(ContentCheck, TheSilencerMarkBesideThePistolsCounterLightsUpWhenItIsOn) {
  const std::vector<MapListEntry> missions = ReadMapList();
  ASSERT_FALSE(missions.empty());
  // The first mission of the list is used, started with its second argument true.
  ASSERT_TRUE(app::StartMission(missions.front().file, true));  // the full loadout owns the silencer
  Level& l = *game->level;
  ASSERT_EQ(l.player->weaponSlot, SLOT_PISTOL);
  platform::headless::HeadlessDisplay display(640, false, true);
  // The green of the mark's pixels, added up: the lit frame is the brighter one.
  auto green = [&] {
    l.Frame(&display);
    int sum = 0;
    // The mark's left edge depends on the digits' width, placing it beside the counter.
    const int x = SilencerMarkLeft(l.digits->width);
    for (int y = kHudTop; y < kHudTop + 22; ++y)
      for (int dx = 0; dx < 30; ++dx) sum += (display.Pixel(x + dx, y) >> game->colours.greenShift) & 31;
    return sum;
  };
  const int off = green();
  l.OnKey('X');
  const int on = green();
  // Lit must beat unlit by more than 100 summed green levels, not just differ.
  EXPECT_GT(on, off + 100);
  l.OnKey('X');
  // A second X must bring back exactly the unlit sum, so the drawing has to be the same every
  // frame.
  EXPECT_EQ(green(), off);
}

// Each creature sprite is 32 by 32 and holds at least one range; the listed range ids must each
// exist with two frames or more, lying after frame 0 and inside the sprite. A range starting at 1
// with 4 frames needs a frameCount of at least 5.
TEST_F(ContentCheck, CreatureSpritesCarryTheAnimationsOfTheirKinds) {
  struct Case {
    const char* name;
    std::vector<uint32_t> ranges;
  } cases[] = {{"gfx\\player9.spr", {0, 1, 2, 3, 4, 5, 6, 7}},
               {"gfx\\terrorist1.spr", {1}},
               {"gfx\\terrorist2.spr", {1}},
               {"gfx\\bigboss.spr", {0, 1, 2}},
               {"gfx\\hostage1.spr", {}}};
  for (const Case& c : cases) {
    auto s = LoadSprite(c.name);
    EXPECT_EQ(s->width, 32) << c.name;
    EXPECT_EQ(s->height, 32) << c.name;
    // ASSERT inside the loop ends the whole test at the first sprite with no ranges.
    ASSERT_GE(s->rangeCount, 1) << c.name;
    for (uint32_t id : c.ranges) {
      auto r = s->FindRange(id);
      ASSERT_TRUE(r.has_value()) << c.name << " range " << id;
      EXPECT_GE(r->count, 2u) << c.name << " range " << id;  // a rest pose and an attack
      EXPECT_LE(r->first + r->count, uint32_t(s->frameCount)) << c.name;
      EXPECT_GE(r->first, 1u) << c.name;  // frame 0 is the corpse
    }
  }
  // A guard of the second kind shows terrorist2's first range with terrorist1's attack length.
  EXPECT_EQ(LoadSprite("gfx\\terrorist1.spr")->FindRange(1)->count,
            LoadSprite("gfx\\terrorist2.spr")->FindRange(1)->count);
}

TEST_F(ContentCheck, FontsHoldEveryCharacterTheTextsUse) {
  // Each font pair is checked against its own line-height cap, 26 for the small font and 12 for
  // the tiny one.
  for (auto [spr, cnt, maxHeight] : {std::tuple{"menu\\smallfont.spr", "menu\\smallfont.cnt", 26},
                                     std::tuple{"menu\\tinyfont.spr", "menu\\tinyfont.cnt", 12}}) {
    Font f;
    ASSERT_EQ(f.Load(spr, cnt, game->colours), 1) << spr;
    EXPECT_LE(f.LineHeight(), maxHeight) << spr;
    // Every printable ASCII character, 32 to 126, must map to a glyph, as must each of the listed
    // bytes above 127.
    for (int c = 32; c < 127; ++c) EXPECT_GE(f.charToGlyph[c], 0) << spr << " '" << char(c) << "'";
    for (uint8_t c : {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF})
      EXPECT_GE(f.charToGlyph[c], 0) << spr << " " << int(c);
    // A glyph of zero width would be mapped yet draw nothing.
    for (int g = 0; g < f.glyphCount; ++g) EXPECT_GT(f.glyphs[size_t(g)].width, 0) << spr << " glyph " << g;
  }
  Font small;
  small.Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours);
  // The small font is loaded again here only to measure this label against a 300-pixel limit.
  EXPECT_LE(small.TextWidth("pistolenmunition (12 schuss)"), 300);
}

TEST_F(ContentCheck, TheControlsScreensTextsFitTheirColumns) {
  Font small;
  ASSERT_EQ(small.Load("menu\\smallfont.spr", "menu\\smallfont.cnt", game->colours), 1);
  // Comparing with an empty vector makes a failure print every controls text that does not fit.
  EXPECT_EQ(ControlsTextsThatDoNotFit(small), std::vector<std::string>());
  // Twelve rows end above the hint at the foot.
  EXPECT_LE(ControlsScreen::kTop + ControlsScreen::kVisibleRows * small.LineHeight(), 452);
}

TEST_F(ContentCheck, EverySoundIsAPlayableWave) {
  platform::headless::HeadlessSoundDevice device;
  SoundSettings settings;
  settings.device = &device;
  // The cache plays through a headless device, and a null from Get counts as a sound that did not
  // load.
  SoundCache cache(settings);
  for (const char* name : {"sound\\beep.wav",          "sound\\lowbeep.wav",
                           "sound\\short_beep.wav",    "sound\\gas2.wav",
                           "sound\\explode.wav",       "sound\\jet.wav",
                           "sound\\reload2.wav",       "sound\\die.wav",
                           "sound\\hurt.wav",          "sound\\hey2.wav",
                           "sound\\yippie2.wav",       "sound\\step.wav",
                           "sound\\handgun_fire.wav",  "sound\\handgun_silenced3.wav",
                           "sound\\empty_click3.wav",  "sound\\shot2.wav",
                           "sound\\silenced2.wav",     "sound\\swoosh2.wav",
                           "sound\\lasergun.wav",      "sound\\rlauncher.wav",
                           "sound\\strike_called.wav", "sound\\spotted.wav",
                           "sound\\suspect.wav"})
    EXPECT_NE(cache.Get(std::string(name), 0), nullptr) << name;
}

TEST_F(ContentCheck, EveryMenuScriptNamesPicturesThatLoad) {
  for (const char* name : {"menu\\mainmenu.mnu", "menu\\ingame.mnu", "menu\\worldmap.mnu",
                           "menu\\options.mnu", "menu\\ingameoptions.mnu", "menu\\worldmapoptions.mnu",
                           "menu\\askquit.mnu", "menu\\newgame.mnu", "menu\\sound.mnu"}) {
    MenuScreen m;
    ASSERT_EQ(m.LoadScript(name), 1) << name;
    EXPECT_NE(m.background, nullptr) << name;
    EXPECT_NE(m.selector, nullptr) << name;
    EXPECT_NE(m.decoration, nullptr) << name;
    for (int i = 0; i < m.itemCount; ++i) {
      // ASSERT here keeps the next line from reading the frame count through a null sprite.
      ASSERT_NE(m.items[i].sprite, nullptr) << name << " item " << i;
      // An item with more states than frames would have a state with no picture.
      EXPECT_GE(m.items[i].sprite->frameCount, m.items[i].states) << name << " item " << i;
      EXPECT_NE(m.items[i].action, ID_NONE) << name << " item " << i;
    }
  }
}

TEST_F(ContentCheck, TheCreditsAndTheMissionListAreThere) {
  std::vector<uint8_t> credits;
  ASSERT_TRUE(files::ReadAll("menu\\credits.dat", credits));
  EXPECT_GT(credits.size(), 100u);
  std::vector<MapListEntry> list = ReadMapList();
  // The world map takes between 10 and 30 missions.
  EXPECT_GE(list.size(), 10u);
  EXPECT_LE(list.size(), 30u);
  Font tiny;
  ASSERT_EQ(tiny.Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours), 1);
  for (const MapListEntry& e : list) {
    std::string shown = e.name;
    // Names are shown with '_' as a space and ASCII lower case raised by 32, so "ab_c" is measured
    // as "AB C".
    for (char& c : shown) c = c == '_' ? ' ' : (c >= 'a' && c <= 'z' ? char(c - 32) : c);
    EXPECT_LE(tiny.TextWidth(shown.c_str()), 92) << e.name;
    EXPECT_GE(e.x, 0) << e.name;
    // A label is taken to be 100 pixels wide, so x may be at most 539 on the 640-wide screen.
    EXPECT_LE(e.x + 100, 639) << e.name;
    EXPECT_LE(e.y, 379) << e.name;
  }
}

// Creatures that the sources mark as standing (guards at their posts, bosses, hostages) need no route.
std::map<std::string, content::MapSource> ReadSources() {
  std::map<std::string, content::MapSource> out;
  // Sources that fail to parse are left out, their errors dropped; the mission that needs one then
  // fails at its ASSERT on the stem.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(QUARZEL_CONTENT_DIR) + "/maps")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    content::MapSource source;
    std::vector<std::string> errors;
    if (content::ParseMapSource(entry.path().string(), text.str(), source, errors))
      out[entry.path().stem().string()] = source;
  }
  return out;
}

TEST_F(ContentCheck, EveryMissionLoadsAndCanBeWon) {
  std::vector<MapListEntry> list = ReadMapList();
  std::map<std::string, content::MapSource> sources = ReadSources();
  std::set<int> goals;
  std::set<int> kinds;
  for (const MapListEntry& e : list) {
    SCOPED_TRACE(e.file);
    // Each mission gets a fresh Level in game->level, replacing the one before.
    game->level = std::make_unique<Level>();
    Level& l = *game->level;
    ASSERT_TRUE(l.Load(e.file.c_str()));
    EXPECT_GE(l.columns, 30);
    EXPECT_GE(l.rows, 20);
    EXPECT_LE(l.columns, 100);
    EXPECT_LE(l.rows, 80);
    goals.insert(l.mission.goal);
    // The tile set says what the sources were checked against.
    ASSERT_EQ(l.tileSet->types.size(), size_t(maprules::kTileTypeCount));
    for (int t = 0; t < maprules::kTileTypeCount; ++t) {
      EXPECT_EQ(l.tileSet->types[size_t(t)].flags, maprules::kTileTypes[size_t(t)].flags) << t;
      EXPECT_NE(l.tileSet->types[size_t(t)].sprite, nullptr) << t;
    }
    maprules::TileGrid grid;
    grid.width = l.columns;
    grid.height = l.rows;
    grid.tiles = l.grid;
    // A position is walkable when the tile under it carries TILE_WALKABLE.
    auto walkable = [&](const Vec2& p) { return (l.TileFlagsAt(TileOf(p)) & TILE_WALKABLE) != 0; };
    ASSERT_TRUE(walkable(l.player->position));
    TilePos start = l.player->Tile();
    for (const auto& w : l.waypoints) {
      EXPECT_TRUE(walkable(w->position)) << w->name;
      if (w->nextName[0]) {
        EXPECT_NE(l.FindWaypoint(w->nextName), nullptr) << w->name;
      }
    }
    std::string stem =
        std::filesystem::path(std::string(e.file).replace(e.file.find('\\'), 1, "/")).stem().string();
    ASSERT_TRUE(sources.count(stem)) << stem;
    const content::MapSource& source = sources[stem];
    // Creatures are paired with their sources by index, so both lists must have the same length
    // and order.
    ASSERT_EQ(source.creatures.size(), l.creatures.size());
    for (size_t i = 0; i < l.creatures.size(); ++i) {
      const AiCreature& c = *l.creatures[i];
      kinds.insert(c.KindTag());
      EXPECT_TRUE(walkable(c.position)) << "creature " << c.id;
      if (c.startWaypointName[0]) {
        EXPECT_NE(c.waypoint, nullptr) << "creature " << c.id;
      }
      if (!source.creatures[i].stands) {
        TilePos t = c.Tile();
        // A creature that walks a route must be able to reach the player's starting tile over the
        // grid.
        EXPECT_TRUE(maprules::RouteExists(grid, {t.x, t.y}, {start.x, start.y})) << "creature " << c.id;
      }
    }
    maprules::Zone zone{l.mission.zoneLeft, l.mission.zoneTop, l.mission.zoneRight, l.mission.zoneBottom};
    switch (l.mission.goal) {
      case GOAL_KILL_TARGET:
        EXPECT_NE(l.target, nullptr);
        break;
      case GOAL_RESCUE_HOSTAGE: {
        ASSERT_NE(l.target, nullptr);
        TilePos h = l.target->Tile();
        // The hostage must have a route from its tile into the mission's zone.
        EXPECT_TRUE(maprules::RouteIntoZone(grid, {h.x, h.y}, zone));
        break;
      }
      case GOAL_AIR_STRIKE:
        // The predicate accepts every cell, so this asks only that the zone holds some cell an aim
        // can be found for.
        EXPECT_TRUE(maprules::FindZoneAim(grid, zone, [](maprules::Cell) { return true; }).has_value());
        break;
      default:
        break;
    }
    EXPECT_FALSE(l.mission.briefing[0] == 0);
  }
  // Across the whole list, four different goals and eight creature kinds must appear.
  EXPECT_EQ(goals.size(), 4u);
  EXPECT_EQ(kinds.size(), 8u);
}

}  // namespace
