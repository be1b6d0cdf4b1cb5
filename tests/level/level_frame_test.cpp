#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "gfx/colour.h"
#include "gfx/font.h"
#include "level/level.h"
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
  uint16_t outside = PackColour(16, 16, 16), floor = PackColour(64, 64, 64);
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
  EXPECT_EQ(display.Pixel(sx, sy), PackColour(40, 40, 80));  // the player's disc covers both
  l.player->position += Vec2(200, 0);
  Frames(1);
  sx = RoundToInt(first.position.x) - l.cameraWhole.x;
  sy = RoundToInt(first.position.y) - l.cameraWhole.y;
  EXPECT_EQ(display.Pixel(sx, sy + 4), PackColour(80, 96, 40));  // the living terrorist over the corpse
}

TEST_F(FrameTest, MessagesAreUpperCasedFourAtATimeAndExpire) {
  fixtures::PutFont("menu\\tinyfont.spr", "menu\\tinyfont.cnt", "AB", 4, 6, FilePixel(255, 255, 255) - 1);
  game->tinyFont = std::make_unique<Font>();
  ASSERT_EQ(game->tinyFont->Load("menu\\tinyfont.spr", "menu\\tinyfont.cnt"), 1);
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
  EXPECT_NE(display.Pixel(21, 402), PackColour(64, 64, 64));
}

TEST_F(FrameTest, TheAmmunitionCounterAndAimMarkFollowTheWeaponHeld) {
  // A fresh campaign owns no pistol: the mission starts with nothing in hand.
  ASSERT_TRUE(Load(Big()));
  Level& l = level();
  Player& p = *l.player;
  ASSERT_EQ(p.weapon, nullptr);
  p.equipment.owned[SLOT_PISTOL] = p.equipment.owned[SLOT_KNIFE] = 1;
  const uint16_t counter = PackColour(0, 255, 0), mark = PackColour(0, 200, 0);
  const uint16_t floor = PackColour(64, 64, 64);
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

TEST_F(FrameTest, HeldKeysSteerThePlayer) {
  ASSERT_TRUE(Load(Big()));
  Player& p = *level().player;
  float a = p.angle;
  game->keyDown[39] = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(p.angle, a + 9.0f);
  game->keyDown[16] = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(p.angle, a + 13.5f);
  game->keyDown[16] = 0;
  game->keyDown[18] = 1;
  Vec2 at = p.position;
  Frames(1);
  EXPECT_FLOAT_EQ(p.angle, a + 13.5f);
  EXPECT_NE(p.position, at);
  game->keyDown[39] = game->keyDown[18] = 0;
  EXPECT_EQ(game->gameTicks, 3u);
}

}  // namespace
