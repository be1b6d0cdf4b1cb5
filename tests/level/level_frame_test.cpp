#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "level/level.h"
#include "platform/files.h"
#include "platform/virtual_keys.h"
#include "weapons/weapon.h"

namespace {

using fixtures::FilePixel;
using fixtures::MapSpec;

MapSpec Big(int cols = 40, int rows = 30) {
  MapSpec m;
  m.rows.assign(size_t(rows), std::string(size_t(cols), '.'));
  m.startCol = cols / 2;
  m.startRow = rows / 2;
  return m;
}

class FrameTest : public LevelTest {};

TEST_F(FrameTest, TheCameraHasADeadZoneAndMovesAtMostOneAndAHalf) {
  ASSERT_TRUE(Load(Big()));
  Level& l = level();
  Player& p = *l.player;
  l.camera = p.position - Vec2(320, 240) + Vec2(2, -2);
  l.UpdateCamera();
  EXPECT_EQ(l.camera, p.position - Vec2(320, 240) + Vec2(2, -2));  // 2 pixels off: it stays
  l.camera = p.position - Vec2(320, 240) + Vec2(3, 0);
  l.UpdateCamera();
  EXPECT_EQ(l.camera, p.position - Vec2(320, 240) + Vec2(1.5f, 0));
  l.camera = p.position - Vec2(320, 240) + Vec2(-1, 3);
  l.UpdateCamera();  // one axis off: both axes move, the short one by its whole difference
  EXPECT_EQ(l.camera, p.position - Vec2(320, 240) + Vec2(0, 1.5f));
}

TEST_F(FrameTest, TheCameraKeepsAWalkingOrRunningAgentAQuarterOfTheScreenFromEveryEdge) {
  for (int direction = 0; direction < 8; ++direction) {
    for (bool run : {false, true}) {
      ASSERT_TRUE(Load(Big(90, 70)));
      Level& l = level();
      Player& p = *l.player;
      p.angle = float(direction * 45);
      game->keyDown[VK_UP] = 1;
      game->keyDown[VK_TAB] = run ? 1 : 0;
      float nearestX = 320.0f, nearestY = 240.0f;
      for (int frame = 0; frame < 200; ++frame) {  // six seconds: 400 or 600 pixels
        const Vec2 drawnAt = p.position;           // the frame draws, then moves the agent
        Frames(1);
        const float sx = drawnAt.x - l.camera.x, sy = drawnAt.y - l.camera.y;
        nearestX = std::min({nearestX, sx, 640.0f - sx});
        nearestY = std::min({nearestY, sy, 480.0f - sy});
      }
      game->keyDown[VK_UP] = game->keyDown[VK_TAB] = 0;
      const std::string what =
          "direction " + std::to_string(direction * 45) + (run ? " running" : " walking");
      EXPECT_GT(Distance(p.position, TileCentre(45, 35)), 390.0f) << what;  // it did go far
      EXPECT_GE(nearestX, kCameraMarginX) << what;
      EXPECT_GE(nearestY, kCameraMarginY) << what;
      if (run && direction % 2 == 0) {  // running straight along an axis reaches the margin
        EXPECT_LT(std::min(nearestX, nearestY), std::max(kCameraMarginX, kCameraMarginY) + 4.0f) << what;
      }
      // Standing still, the gentle follow brings the agent back to the middle and the camera rests.
      Frames(300);
      const Vec2 rest = l.camera;
      EXPECT_LE(std::fabs(p.position.x - 320.0f - rest.x), 2.0f) << what;
      EXPECT_LE(std::fabs(p.position.y - 240.0f - rest.y), 2.0f) << what;
      Frames(5);
      EXPECT_EQ(l.camera, rest) << what;
    }
  }
}

TEST_F(FrameTest, TheCameraIsClampedToTheMap) {
  ASSERT_TRUE(Load(Big(20, 15)));  // exactly 640 x 480
  Level& l = level();
  for (Vec2 at : {Vec2(16, 16), Vec2(624, 464), Vec2(320, 240)}) {
    l.player->position = at;
    for (int i = 0; i < 400; ++i) l.UpdateCamera();
    EXPECT_EQ(l.camera, Vec2(0, 0));
  }
  ASSERT_TRUE(Load(Big()));
  level().player->position = Vec2(16, 16);
  for (int i = 0; i < 600; ++i) level().UpdateCamera();
  EXPECT_EQ(level().camera, Vec2(0, 0));
  level().player->position = Vec2(1264, 944);
  for (int i = 0; i < 900; ++i) level().UpdateCamera();
  EXPECT_EQ(level().camera, Vec2(1280 - 640, 960 - 480));
}

TEST_F(FrameTest, SmallMapsAreCentredWithTheOutsideTileOnEverySide) {
  ASSERT_TRUE(Load(Big(5, 4)));  // 160 x 128
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    EXPECT_EQ(level().camera, Vec2(-240, -176));  // steady, frame after frame
  }
  uint16_t outside = PackColour(game->colours, 16, 16, 16), floor = PackColour(game->colours, 64, 64, 64);
  EXPECT_EQ(display.Pixel(0, 0), outside);
  EXPECT_EQ(display.Pixel(639, 479), outside);
  EXPECT_EQ(display.Pixel(239, 200), outside);
  EXPECT_EQ(display.Pixel(400, 200), outside);
  EXPECT_EQ(display.Pixel(300, 175), outside);
  EXPECT_EQ(display.Pixel(300, 304), outside);
  EXPECT_EQ(display.Pixel(241, 177), floor);
}

TEST_F(FrameTest, DeadBodiesLieUnderTheLivingAndThePlayerOnTop) {
  MapSpec m = Big();
  m.creatures = {{0, 20, 15, 0, ""}, {6, 20, 15, 0, ""}};
  ASSERT_TRUE(Load(m));
  Level& l = level();
  AiCreature& first = *l.creatures[0];
  AiCreature& second = *l.creatures[1];
  second.TakeDamage(100, nullptr);  // the later one in the list is dead: it is still drawn first
  l.player->position = first.position;
  l.player->angle = 0.0f;
  for (auto& c : l.creatures) c->state = STATE_IDLE;  // keep them still
  Frames(1);
  int32_t sx = RoundToInt(first.position.x) - l.cameraWhole.x,
          sy = RoundToInt(first.position.y) - l.cameraWhole.y;
  EXPECT_EQ(display.Pixel(sx, sy), PackColour(game->colours, 40, 40, 80));  // the player's disc covers both
  l.player->position += Vec2(200, 0);
  Frames(1);
  sx = RoundToInt(first.position.x) - l.cameraWhole.x;
  sy = RoundToInt(first.position.y) - l.cameraWhole.y;
  EXPECT_EQ(display.Pixel(sx, sy + 4),
            PackColour(game->colours, 80, 96, 40));  // the living terrorist over the corpse

  // Each body is centred on its position: its disc of radius 8 reaches 8 pixels left and right. The
  // shadow, the same disc, lies 5 pixels right of and below a living body and 2 for a corpse: its outermost
  // pixel on the diagonal is black and the next one is floor.
  l.player->position = TileCentre(30, 22);
  l.camera = Vec2(320, 240);
  first.position = TileCentre(18, 14);
  second.position = TileCentre(23, 14);
  first.angle = second.angle = 0.0f;
  Frames(1);
  const uint16_t floor = PackColour(game->colours, 64, 64, 64);
  auto px = [&](const Creature& c, int dx, int dy) {
    return display.Pixel(RoundToInt(c.position.x) - l.cameraWhole.x + dx,
                         RoundToInt(c.position.y) - l.cameraWhole.y + dy);
  };
  const struct {
    const Creature* who;
    uint16_t body;
    int shift;
  } bodies[] = {{&first, PackColour(game->colours, 80, 96, 40), 5},
                {&second, PackColour(game->colours, 120, 0, 0), 2}};
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.shift);
    EXPECT_EQ(px(*b.who, 8, 0), b.body);
    EXPECT_EQ(px(*b.who, -8, 0), b.body);
    EXPECT_EQ(px(*b.who, -9, 0), floor);
    EXPECT_EQ(px(*b.who, 9, 0), 0);  // the shadow shows right of the body
    EXPECT_EQ(px(*b.who, 8 + b.shift, b.shift), 0);
    EXPECT_EQ(px(*b.who, 9 + b.shift, b.shift + 1), floor);
    EXPECT_EQ(px(*b.who, b.shift, 8 + b.shift), 0);
    EXPECT_EQ(px(*b.who, b.shift + 1, 9 + b.shift), floor);
  }
}

TEST_F(FrameTest, MessagesAreUpperCasedFourAtATimeAndExpire) {
  fixtures::PutFont("menu\\tinyfont.spr", "menu\\tinyfont.cnt", "AB", 4, 6, FilePixel(255, 255, 255) - 1);
  game->tinyFont = std::make_unique<Font>();
  ASSERT_EQ(game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt", game->colours), 1);
  ASSERT_TRUE(Load(Big()));
  Level& l = level();
  game->gameTicks = 1000;
  l.AddMessage("ab");
  EXPECT_STREQ(l.messages[0].text, "AB");
  for (int i = 0; i < 4; ++i) l.AddMessage("b");
  EXPECT_EQ(l.messages[3].active, 1);
  EXPECT_STREQ(l.messages[3].text, "B");  // the fifth was dropped
  game->gameTicks = 1150;
  Frames(1);  // the frame that starts at 1150 draws it
  EXPECT_EQ(l.messages[0].active, 1);
  EXPECT_NE(display.Pixel(21, 402), 0);
  Frames(1);  // starts at 1151: drawn for the last time
  EXPECT_EQ(l.messages[0].active, 0);
  EXPECT_NE(display.Pixel(21, 402), PackColour(game->colours, 64, 64, 64));
}

TEST_F(FrameTest, TheAmmunitionCounterAndAimMarkFollowTheWeaponHeld) {
  // A fresh campaign owns no pistol: the mission starts with nothing in hand.
  ASSERT_TRUE(Load(Big()));
  Level& l = level();
  Player& p = *l.player;
  ASSERT_EQ(p.weapon, nullptr);
  p.equipment.owned[SLOT_PISTOL] = p.equipment.owned[SLOT_KNIFE] = 1;
  const uint16_t counter = PackColour(game->colours, 0, 255, 0), mark = PackColour(game->colours, 0, 200, 0);
  const uint16_t floor = PackColour(game->colours, 64, 64, 64);
  // The pistol's cross-hair lies 100 pixels ahead of the player (facing down).
  auto markPixel = [&] {
    return display.Pixel(RoundToInt(p.position.x - l.camera.x), RoundToInt(p.position.y + 100 - l.camera.y));
  };
  const struct {
    const char* held;
    int slot;  // -1: none
    bool counterShown, markShown;
  } rows[] = {{"nothing", -1, false, false},
              {"the pistol", SLOT_PISTOL, true, true},
              {"the knife", SLOT_KNIFE, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.held);
    if (row.slot >= 0) {
      ASSERT_EQ(p.CreateWeapon(uint32_t(row.slot)), 1);
    }
    Frames(1);
    EXPECT_EQ(display.Pixel(9, 451) == counter, row.counterShown);
    EXPECT_EQ(markPixel(), row.markShown ? mark : floor);
  }
}

TEST_F(FrameTest, TheAmmunitionCounterReadsRoundsAndMagazinesDigitByDigit) {
  ASSERT_TRUE(Load(Big()));
  Level& l = level();

  // Digits told apart by colour (frame f in red 8 * f, the separator frame 10 in red 80): two digits of
  // rounds at x 8 and 16, the separator at 27, three digits of spare magazines at 35, 43 and 51.
  std::vector<uint16_t> px;
  for (int f = 0; f < 11; ++f) px.insert(px.end(), 8 * 12, FilePixel(8 * f, 255, 255));
  const std::vector<uint8_t> digits = fixtures::Spr(8, 12, 11, px, false);
  l.digits = std::make_unique<Sprite>();
  ASSERT_EQ(l.digits->LoadFromMemory(digits.data(), digits.size(), game->colours), 1);
  auto shown = [&](int x) {
    for (int f = 0; f < 11; ++f)
      if (display.Pixel(x, 455) == PackColour(game->colours, 8 * f, 255, 255)) return f;
    return -1;
  };
  for (int& owned : l.player->equipment.owned) owned = 1;
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    l.player->equipment.ammo[slot] = {205, 37};
    ASSERT_EQ(l.player->CreateWeapon(uint32_t(slot)), 1);
    Frames(1);
    if (slot == 2 || slot == 5) {  // the knife and the designator count nothing
      EXPECT_EQ(shown(8), -1);
      continue;
    }
    // The first and last column of each, and the columns just outside.
    const int want[][2] = {{7, -1},  {8, 3},  {15, 3}, {16, 7}, {23, 7}, {24, -1}, {26, -1}, {27, 10},
                           {34, 10}, {35, 2}, {42, 2}, {43, 0}, {50, 0}, {51, 5},  {58, 5},  {59, -1}};
    for (const auto& w : want) EXPECT_EQ(shown(w[0]), w[1]) << "x " << w[0];
  }
}

TEST_F(FrameTest, TheSilencerMarkShowsBesideThePistolsCounterWhetherItIsOn) {
  // The mark's two frames told apart by colour: unlit (bought, off) and lit (on).
  const uint16_t off = FilePixel(40, 80, 40), on = FilePixel(160, 255, 160);
  std::vector<uint16_t> px(30 * 22, off);
  px.insert(px.end(), 30 * 22, on);
  files::PutMemoryFile(kSilencerMarkSprite, fixtures::Spr(30, 22, 2, px, false));
  ASSERT_TRUE(Load(Big()));
  Player& p = *level().player;
  p.equipment.owned[SLOT_PISTOL] = p.equipment.owned[SLOT_MACHINE_GUN] = 1;
  const int x = SilencerMarkLeft(level().digits->width);
  ASSERT_EQ(x, 8 + 6 * 8 + 3 + 5);  // the test digits are 8 wide
  const struct {
    const char* what;
    int32_t bits;
    bool fit;
    int slot;
    int shown;  // -1 none, 0 unlit, 1 lit
  } rows[] = {{"no silencer", 0, false, SLOT_PISTOL, -1},
              {"bought, off", ACCESSORY_SILENCER, false, SLOT_PISTOL, 0},
              {"on", ACCESSORY_SILENCER, true, SLOT_PISTOL, 1},
              {"on, the machine gun in hand", ACCESSORY_SILENCER, true, SLOT_MACHINE_GUN, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    p.equipment.accessoryBits = row.bits;
    p.SetSilencerFitted(row.fit);
    ASSERT_EQ(p.CreateWeapon(uint32_t(row.slot)), 1);
    Frames(1);
    // Its first and last pixels, and the pixels just outside it.
    for (const auto& at : {std::pair{x, kHudTop}, std::pair{x + 29, kHudTop + 21}}) {
      const uint16_t seen = display.Pixel(at.first, at.second);
      EXPECT_EQ(seen == PackColour(game->colours, 40, 80, 40), row.shown == 0);
      EXPECT_EQ(seen == PackColour(game->colours, 160, 255, 160), row.shown == 1);
    }
    for (const auto& at :
         {std::pair{x - 1, kHudTop}, std::pair{x + 30, kHudTop + 21}, std::pair{x, kHudTop + 22}}) {
      const uint16_t seen = display.Pixel(at.first, at.second);
      EXPECT_NE(seen, PackColour(game->colours, 40, 80, 40));
      EXPECT_NE(seen, PackColour(game->colours, 160, 255, 160));
    }
  }
}

TEST_F(FrameTest, HeldKeysSteerThePlayer) {
  ASSERT_TRUE(Load(Big()));
  Player& p = *level().player;
  float a = p.angle;
  game->keyDown[VK_RIGHT] = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(p.angle, a + 9.0f);
  game->keyDown[VK_SHIFT] = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(p.angle, a + 13.5f);
  game->keyDown[VK_SHIFT] = 0;
  game->keyDown[VK_MENU] = 1;
  Vec2 at = p.position;
  Frames(1);
  EXPECT_FLOAT_EQ(p.angle, a + 13.5f);
  EXPECT_NE(p.position, at);
  game->keyDown[VK_RIGHT] = game->keyDown[VK_MENU] = 0;
  EXPECT_EQ(game->gameTicks, 3u);

  // Every key and modifier on its own, facing right: the turn in degrees, the step along and across.
  struct Row {
    std::vector<int> keys;
    float turn, along, across;
  };
  const Row rows[] = {
      {{VK_LEFT}, -9.0f, 0, 0},
      {{VK_LEFT, VK_SHIFT}, -4.5f, 0, 0},
      {{VK_LEFT, VK_MENU}, 0, 0, -1.5f},
      {{VK_LEFT, VK_MENU, VK_SHIFT}, 0, 0, -1.5f},  // Alt before Shift
      {{VK_RIGHT}, 9.0f, 0, 0},
      {{VK_RIGHT, VK_SHIFT}, 4.5f, 0, 0},
      {{VK_RIGHT, VK_MENU}, 0, 0, 1.5f},
      {{VK_UP}, 0, 2.0f, 0},
      {{VK_UP, VK_TAB}, 0, 3.0f, 0},
      {{VK_UP, VK_SHIFT}, 0, 2.0f, 0},
      {{VK_DOWN}, 0, -2.0f, 0},
      {{VK_DOWN, VK_TAB}, 0, -2.0f, 0},  // only forward runs
      {{VK_TAB}, 0, 0, 0},
      {{VK_SHIFT, VK_MENU}, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "keys " << r.keys[0] << (r.keys.size() > 1 ? "+" : "")
                                    << (r.keys.size() > 1 ? r.keys[1] : 0));
    p.position = TileCentre(20, 15);
    p.angle = 90.0f;
    for (int k : r.keys) game->keyDown[k] = 1;
    Frames(1);
    for (int k : r.keys) game->keyDown[k] = 0;
    EXPECT_FLOAT_EQ(p.angle, 90.0f + r.turn);
    EXPECT_NEAR(p.position.x - TileCentre(20, 15).x, r.along, 1e-4);
    EXPECT_NEAR(p.position.y - TileCentre(20, 15).y, r.across, 1e-4);
  }
}

// The four screen edges and how far the camera lets the agent come to each: a quarter of the screen's
// width at the sides, a quarter of its height at the top and bottom.
struct ScreenEdge {
  const char* name;
  float heading;  // the agent's angle when it runs straight at the edge
  float margin;
  float (*distance)(float sx, float sy);  // from a point on the screen
};
const ScreenEdge kScreenEdges[] = {
    {"top", 0.0f, 120.0f, [](float, float sy) { return sy; }},
    {"right", 90.0f, 160.0f, [](float sx, float) { return 640.0f - sx; }},
    {"bottom", 180.0f, 120.0f, [](float, float sy) { return 480.0f - sy; }},
    {"left", 270.0f, 160.0f, [](float sx, float) { return sx; }},
};

TEST_F(FrameTest, RunningAtEachScreenEdgeTheAgentStopsAtThatEdgesOwnMargin) {
  // Starts all over a large map, off the tile centres, far enough in that the map's border never stops
  // the camera; straight at every edge, walking and running, and on the diagonals towards both of two
  // edges at once (running: walking diagonally is no faster than the gentle follow).
  struct Start {
    int col, row;
    Vec2 offset;
  };
  const Start starts[] = {{36, 30, Vec2(0, 0)}, {60, 45, Vec2(7.5f, -13.25f)}, {80, 55, Vec2(-15, 11)}};
  struct Way {
    float heading;
    std::vector<const ScreenEdge*> edges;
    bool run;
    int frames;
  };
  std::vector<Way> ways;
  for (const ScreenEdge& e : kScreenEdges) {
    ways.push_back({e.heading, {&e}, true, 150});
    ways.push_back({e.heading, {&e}, false, 360});
  }
  for (int corner = 0; corner < 4; ++corner)
    ways.push_back(
        {float(corner * 90 + 45), {&kScreenEdges[corner], &kScreenEdges[(corner + 1) % 4]}, true, 300});
  for (const Start& start : starts) {
    for (const Way& way : ways) {
      MapSpec m = Big(120, 90);
      m.startCol = start.col;
      m.startRow = start.row;
      ASSERT_TRUE(Load(m));
      Level& l = level();
      Player& p = *l.player;
      p.position = p.position + start.offset;
      p.angle = way.heading;
      l.camera = p.position - Vec2(320, 240);
      game->keyDown[VK_UP] = 1;
      game->keyDown[VK_TAB] = way.run ? 1 : 0;
      float nearest[4] = {480, 640, 480, 640};
      const Vec2 from = p.position;
      for (int frame = 0; frame < way.frames; ++frame) {
        const Vec2 drawnAt = p.position;  // the frame draws, then moves the agent
        Frames(1);
        for (int e = 0; e < 4; ++e)
          nearest[e] =
              std::min(nearest[e], kScreenEdges[e].distance(drawnAt.x - l.camera.x, drawnAt.y - l.camera.y));
      }
      game->keyDown[VK_UP] = game->keyDown[VK_TAB] = 0;
      std::string what = "from (" + std::to_string(start.col) + "|" + std::to_string(start.row) + ") " +
                         (way.run ? "running" : "walking") + " at " + std::to_string(int(way.heading));
      // Nothing was in the way.
      ASSERT_GT(Distance(p.position, from), way.frames * (way.run ? 2.9f : 1.9f)) << what;
      for (int e = 0; e < 4; ++e) {
        const ScreenEdge& edge = kScreenEdges[e];
        const bool approached = std::find(way.edges.begin(), way.edges.end(), &edge) != way.edges.end();
        EXPECT_GE(nearest[e], edge.margin - 0.01f) << what << ", " << edge.name << " edge";
        if (approached) {
          EXPECT_LE(nearest[e], edge.margin + 2.0f) << what << ", " << edge.name << " edge";
        }
      }
    }
  }
}

TEST_F(FrameTest, EachScreenEdgeHoldsTheAgentAtItsMarginFromTheFirstPixelPastIt) {
  // One camera step with the agent d pixels from an edge and centred along it: the gentle follow moves
  // the camera 1.5 pixels towards the agent, and where that leaves the agent closer than the edge's
  // margin the camera keeps pace: margin - 1.5 is the last distance the follow alone brings out to the
  // margin, anything closer is held at it.
  ASSERT_TRUE(Load(Big(120, 90)));
  Level& l = level();
  Player& p = *l.player;
  p.position = Vec2(2000, 1500);
  for (const ScreenEdge& edge : kScreenEdges) {
    const float m = edge.margin;
    for (float d : {0.0f, 40.0f, m - 10.0f, m - 2.0f, m - 1.5f, m - 1.0f, m, m + 0.5f, m + 10.0f}) {
      // The screen point of the agent d pixels in from the edge, in the middle of the other axis.
      float sx = 320.0f, sy = 240.0f;
      if (edge.heading == 0.0f) sy = d;
      if (edge.heading == 90.0f) sx = 640.0f - d;
      if (edge.heading == 180.0f) sy = 480.0f - d;
      if (edge.heading == 270.0f) sx = d;
      l.camera = p.position - Vec2(sx, sy);
      l.UpdateCamera();
      const Vec2 now = p.position - l.camera;
      EXPECT_FLOAT_EQ(edge.distance(now.x, now.y), std::max(d + 1.5f, m)) << edge.name << " edge, " << d;
      EXPECT_FLOAT_EQ(edge.heading == 0.0f || edge.heading == 180.0f ? now.x : now.y,
                      edge.heading == 0.0f || edge.heading == 180.0f ? 320.0f : 240.0f)
          << edge.name << " edge, " << d;
    }
  }
}

}  // namespace
