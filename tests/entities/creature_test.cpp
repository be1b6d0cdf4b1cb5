#include <gtest/gtest.h>

#include <random>

#include "entities/ai_creature.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "gfx/sprite_cache.h"
#include "level/level.h"
#include "platform/files.h"
#include "weapons/weapon.h"

namespace {

using fixtures::MapSpec;

class CreatureTest : public LevelTest {
 protected:
  MapSpec Room() {
    MapSpec m;
    m.rows = {"#######", "#.....#", "#.....#", "#..#..#", "#.....#", "#######"};
    m.startCol = 1;
    m.startRow = 1;
    m.creatures = {{0, 2, 2, 0, ""}};
    return m;
  }
  AiCreature& First() { return *level().creatures[0]; }
};

TEST_F(CreatureTest, MovementUsesTheWholeDegreeTables) {
  ASSERT_TRUE(Load(Room()));
  AiCreature& c = First();
  c.position = Vec2(80, 80);
  c.angle = 359.6f;  // rounds to 360: the 0 entry, straight up
  c.Advance(2.0f);
  EXPECT_FLOAT_EQ(c.position.x, 80.0f);
  EXPECT_FLOAT_EQ(c.position.y, 78.0f);
  c.angle = 5.0f;
  c.Rotate(-370.0f);
  EXPECT_FLOAT_EQ(c.angle, 355.0f);
  c.angle = 0.0f;
  c.Strafe(2.0f);  // to the right of the facing
  EXPECT_FLOAT_EQ(c.position.x, 82.0f);
}

TEST_F(CreatureTest, PushOutSlidesAlongWallsOnTheBlockedAxisOnly) {
  ASSERT_TRUE(Load(Room()));
  AiCreature& c = First();
  // East wall starts at x 192; the east probe is at x + 8. Walk diagonally into it.
  c.position = Vec2(183.0f, 100.0f);
  c.angle = 45.0f;
  EXPECT_EQ(c.Advance(3.0f), 1);
  EXPECT_LE(c.position.x + 8, 191.5f);                               // back west out of the wall
  EXPECT_FLOAT_EQ(c.position.y, float(100.0 - 3.0 * cosTable[45]));  // y kept where the step put it
  EXPECT_EQ(c.IsBlocked(), 0);
}

TEST_F(CreatureTest, NoStepEverEndsWithAProbeInAWall) {
  ASSERT_TRUE(Load(Room()));
  AiCreature& c = First();
  std::mt19937 rng(7);
  for (int i = 0; i < 5000; ++i) {
    c.angle = float(rng() % 360);
    c.Advance(float(rng() % 4) + 0.5f);
    ASSERT_EQ(c.IsBlocked(), 0) << i;
  }
}

TEST_F(CreatureTest, ACreaturePlacedInAWallGetsOutOrStaysPutButNeverHangs) {
  MapSpec m;
  m.rows = {"#########", "#.......#", "#.#..####", "#....####", "#....####", "#########"};
  m.creatures = {{0, 2, 2, 0, ""}, {0, 6, 3, 0, ""}};  // a single wall tile; the middle of a wall block
  ASSERT_TRUE(Load(m));
  AiCreature& single = *level().creatures[0];
  single.angle = 90.0f;
  single.Advance(1.0f);
  EXPECT_EQ(single.IsBlocked(), 0);  // pushed out of the lone wall tile
  AiCreature& deep = *level().creatures[1];
  Vec2 start = deep.position;
  for (int a = 0; a < 360; a += 45) {
    deep.angle = float(a);
    deep.Advance(2.0f);
    deep.Strafe(1.5f);
    EXPECT_EQ(deep.position, start);  // no way out within reach: the step is undone
  }
}

TEST_F(CreatureTest, DamageKillsAtZeroAndIsIgnoredWhenItShouldBe) {
  ASSERT_TRUE(Load(Room()));
  AiCreature& c = First();
  int plays = Plays();
  c.TakeDamage(0.0f, nullptr);
  c.TakeDamage(-3.0f, nullptr);
  EXPECT_EQ(c.health, 7.0f);
  EXPECT_EQ(Plays(), plays);  // no sound for nothing
  c.TakeDamage(7.0f, nullptr);
  EXPECT_FALSE(c.Alive());
  EXPECT_EQ(c.health, 0.0f);
  c.TakeDamage(5.0f, nullptr);
  EXPECT_EQ(c.health, 0.0f);
  Player& p = *level().player;
  game->cheatFlags = CHEAT_INVULNERABLE;
  p.TakeDamage(50.0f, nullptr);
  EXPECT_EQ(p.health, 10.0f);
  game->cheatFlags = 0;
  level().result = RESULT_ACCOMPLISHED;  // once decided, nothing is hurt
  p.TakeDamage(50.0f, nullptr);
  EXPECT_TRUE(p.Alive());
}

TEST_F(CreatureTest, AttackPoseShowsTheRangeFramesOnce) {
  ASSERT_TRUE(Load(Room()));
  Player& p = *level().player;
  p.equipment.owned[SLOT_PISTOL] = 1;
  p.equipment.ammo[SLOT_PISTOL].rounds = 12;
  ASSERT_EQ(p.CreateWeapon(SLOT_PISTOL), 1);
  ASSERT_EQ(p.anim.count, 4u);
  game->gameTicks = 100;
  p.weapon->nextUseTick = 0;
  p.FireWeapon();
  std::vector<int> frames;
  auto s = Surface();
  for (int i = 0; i < 5; ++i) {
    p.DrawBody(s.data(), 640, 480);
    frames.push_back(p.drawFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 0}));
  // While a throw is charged the pose climbs to its last frame and holds it.
  p.flags |= ATTACK_POSE | CHARGING_THROW;
  p.animStep = 0;
  frames.clear();
  for (int i = 0; i < 6; ++i) {
    p.DrawBody(s.data(), 640, 480);
    frames.push_back(p.drawFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 3, 3}));
  EXPECT_TRUE(p.flags & ATTACK_POSE);
  p.flags &= ~uint32_t(ATTACK_POSE | CHARGING_THROW);
  p.TakeDamage(100.0f, nullptr);
  p.flags |= ATTACK_POSE;
  p.DrawBody(s.data(), 640, 480);
  EXPECT_EQ(p.drawFrame, 0);  // the dead draw their corpse frame
  EXPECT_EQ(p.animImage->frameCount, 1);
}

TEST_F(CreatureTest, TurnedBodiesAreTakenFromTheCacheByFrameAndWholeDegree) {
  ASSERT_TRUE(Load(Room()));
  AiCreature& c = First();
  auto s = Surface();
  c.angle = 10.0f;
  c.DrawBody(s.data(), 640, 480);
  const Sprite* first = c.turnedImage.get();
  ASSERT_NE(first, nullptr);
  c.Rotate(0.3f);  // still the tenth degree
  c.DrawBody(s.data(), 640, 480);
  EXPECT_EQ(c.turnedImage.get(), first);
  c.Rotate(0.3f);
  c.DrawBody(s.data(), 640, 480);
  EXPECT_NE(c.turnedImage.get(), first);
  c.angle = 10.0f;  // back: the frame turned before is found again, not made anew
  c.DrawBody(s.data(), 640, 480);
  EXPECT_EQ(c.turnedImage.get(), first);
}

TEST_F(CreatureTest, ABodyDrawsAsItsWholeRangeTurnedAndDrawnWould) {
  ASSERT_TRUE(Load(Room()));
  Player& p = *level().player;
  p.equipment.owned[SLOT_PISTOL] = 1;
  p.equipment.ammo[SLOT_PISTOL].rounds = 12;
  ASSERT_EQ(p.CreateWeapon(SLOT_PISTOL), 1);
  ASSERT_GT(p.anim.count, 1u);
  p.position = Vec2(100.0f, 100.0f);
  const uint16_t ground = 0x1234;
  // Every frame of the pose and of the corpse, at facings on, beside and between whole degrees; also
  // frame -1 (the picture's current frame) and one frame past the range (nothing drawn).
  for (bool alive : {true, false}) {
    if (!alive) p.TakeDamage(100.0f, nullptr);
    for (float angle : {0.0f, 0.3f, 0.5f, 1.0f, 44.5f, 90.0f, 179.6f, 200.25f, 359.4f, 359.6f}) {
      for (int32_t step = -2; step < int32_t(p.anim.count); ++step) {
        p.angle = angle;
        p.flags = alive ? (p.flags | ATTACK_POSE) : p.flags;
        p.animStep = step;
        auto got = Surface();
        std::fill(got.begin(), got.end(), ground);
        p.DrawBody(got.data(), 640, 480);
        // The plain way: the whole picture turned, then the frame drawn from it.
        auto turned = Sprite::Rotated(*p.animImage, angle);
        auto want = Surface();
        std::fill(want.begin(), want.end(), ground);
        const int32_t sx = RoundToInt(p.position.x) - level().cameraWhole.x;
        const int32_t sy = RoundToInt(p.position.y) - level().cameraWhole.y;
        const int32_t shadow = alive ? 11 : 14;
        turned->DrawShadow(want.data(), sx - shadow, sy - shadow, 640, 480, p.drawFrame, 0, game->colours,
                           true);
        turned->Draw(want.data(), sx - 16, sy - 16, 640, 480, p.drawFrame);
        EXPECT_TRUE(got == want) << "alive " << alive << " angle " << angle << " frame " << p.drawFrame;
      }
    }
  }
}

TEST_F(CreatureTest, EffectsPlayEachFrameForTheirDelayThenVanish) {
  ASSERT_TRUE(Load(Room()));
  Sprite* five = game->gameSprites->Get(std::string("gfx\\smoke1.spr"));  // 4 frames
  Effect e(five, Vec2(100, 100), 1);
  int runs = 0;
  auto s = Surface();
  while (e.Run(s.data(), 640, 480)) ++runs;
  EXPECT_EQ(runs + 1, 4);
  Effect slow(five, Vec2(100, 100), 3);
  runs = 0;
  while (slow.Run(s.data(), 640, 480)) ++runs;
  EXPECT_EQ(runs + 1, 12);
}

using CreatureDeathTest = CreatureTest;

TEST_F(CreatureDeathTest, AMissingAnimationEndsTheProgram) {
  ASSERT_TRUE(Load(Room()));
  Player& p = *level().player;
  files::PutMemoryFile("gfx\\player9.spr", fixtures::SolidSpr(32, 32, 2, 0, true, {{0, 1, 1}}));
  game->gameSprites = std::make_unique<SpriteCache>(game->colours);
  p.SetSprite("gfx\\player9.spr");
  p.equipment.owned[SLOT_MACHINE_GUN] = 1;
  EXPECT_EXIT(p.CreateWeapon(SLOT_MACHINE_GUN), testing::ExitedWithCode(1), "");
  files::PutMemoryFile("gfx\\plain.spr", fixtures::SolidSpr(32, 32, 1, 0));
  // A body without animation data ends the game as a failure too.
  EXPECT_EXIT(p.SetSprite("gfx\\plain.spr"), testing::ExitedWithCode(1), "");
}

}  // namespace
