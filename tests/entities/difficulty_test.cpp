// The difficulty: how far the enemies see, how long they hold their fire after noticing the agent and how
// hard they hit it, each pinned at its edge; where the difficulty being played comes from; and that it
// travels with the campaign through the quick save.
#include "entities/difficulty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entities/ai_fixture.h"
#include "weapons/weapon.h"

namespace {

const char* Name(Difficulty d) {
  return d == DIFFICULTY_EASY ? "leicht" : d == DIFFICULTY_HARD ? "schwer" : "normal";
}

// A long open field: an enemy on (2,2) looks right along row 2.
const std::vector<std::string> kField = {
    "######################",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "#....................#",  //
    "######################",
};

class DifficultyTest : public AiWorld {
 protected:
  void Play(Difficulty d) { player().equipment.difficulty = d; }
};

TEST_F(DifficultyTest, NormalIsTheGameAsItAlwaysPlayed) {
  const DifficultyRules& normal = RulesOf(DIFFICULTY_NORMAL);
  EXPECT_EQ(normal.sightScale, 1.0f);
  EXPECT_EQ(normal.holdFireFrames, 0u);
  EXPECT_EQ(normal.damageScale, 1.0f);
  // A value no game writes plays as normal.
  EXPECT_EQ(&RulesOf(Difficulty(7)), &normal);
  // Leicht is easier and schwer harder in every respect, or the same.
  const DifficultyRules& easy = RulesOf(DIFFICULTY_EASY);
  const DifficultyRules& hard = RulesOf(DIFFICULTY_HARD);
  EXPECT_LT(easy.sightScale, 1.0f);
  EXPECT_GT(easy.holdFireFrames, 0u);
  EXPECT_LT(easy.damageScale, 1.0f);
  EXPECT_GT(hard.sightScale, 1.0f);
  EXPECT_EQ(hard.holdFireFrames, 0u);
  EXPECT_GT(hard.damageScale, 1.0f);
}

TEST_F(DifficultyTest, TheMissionPlaysItsOwnCopyOfTheCampaignsDifficulty) {
  game->campaign.difficulty = DIFFICULTY_HARD;
  EXPECT_EQ(CurrentDifficulty(), DIFFICULTY_HARD);  // between missions: the campaign's
  LoadMap(kField, 10, 2, {{KIND_TERRORIST1, 2, 2, 90, ""}});
  EXPECT_EQ(player().equipment.difficulty, DIFFICULTY_HARD);  // the agent takes it into the mission
  Play(DIFFICULTY_EASY);
  EXPECT_EQ(CurrentDifficulty(), DIFFICULTY_EASY);
}

TEST_F(DifficultyTest, SightEndsAtTheLastPixelOfEachDifficultysRange) {
  struct Row {
    Difficulty difficulty;
    float dx;
    bool seen;
  };
  const Row rows[] = {
      {DIFFICULTY_NORMAL, 400, true}, {DIFFICULTY_NORMAL, 401, false}, {DIFFICULTY_EASY, 300, true},
      {DIFFICULTY_EASY, 301, false},  {DIFFICULTY_EASY, 400, false},   {DIFFICULTY_HARD, 440, true},
      {DIFFICULTY_HARD, 441, false},  {DIFFICULTY_HARD, 400, true},
  };
  LoadMap(kField, 1, 5, {{KIND_TERRORIST1, 2, 2, 90, ""}});
  AiCreature& c = npc(0);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(Name(r.difficulty)) + " at " + std::to_string(int(r.dx)));
    Play(r.difficulty);
    // Straight ahead and a little to the side (the game's distance counts the lesser axis half).
    for (const Vec2 off : {Vec2(r.dx, 0.0f), Vec2(r.dx - 20.0f, 40.0f)}) {
      c.angle = 90.0f;
      player().position = c.position + off;
      EXPECT_EQ(c.SeePlayer(), r.seen ? &player() : nullptr);
      // Seen or not, the decision says the same: a patrol that sees the player attacks.
      c.state = STATE_PATROL;
      c.Think();
      EXPECT_EQ(c.state, r.seen ? STATE_ATTACK : STATE_PATROL);
    }
  }
}

// The frame of the first shot, counted from the first; -1 when there was none within `frames`.
int FirstShot(AiCreature& c, int frames) {
  const int32_t rounds = c.ammo.rounds;
  for (int f = 0; f < frames; ++f) {
    c.Update();
    game->gameTicks += 1;
    if (c.ammo.rounds != rounds) return f;
  }
  return -1;
}

TEST_F(DifficultyTest, EasyEnemiesHoldFireTwentyFramesAfterNoticing) {
  struct Row {
    int kind;
    float offAngle;   // the agent this far off the enemy's facing
    int normalFirst;  // the frame of the first shot on normal: as soon as it has turned within 20 degrees
                      // (creeping forward on the way, which can add a frame)
  };
  const Row rows[] = {
      {KIND_TERRORIST1, 0, 0},   {KIND_TERRORIST1, 15, 0}, {KIND_TERRORIST1, 40, 2},
      {KIND_TERRORIST1, -55, 5}, {KIND_GUARD1, 20, 0},     {KIND_GUARD1, 27, 0},
      {KIND_GUARD1, 28, 1},      {KIND_BOSS_MG, 30, 1},    {KIND_BOSS_PISTOL, 0, 0},
  };
  for (const Row& r : rows) {
    for (Difficulty d : {DIFFICULTY_NORMAL, DIFFICULTY_EASY, DIFFICULTY_HARD}) {
      SCOPED_TRACE(std::string(Name(d)) + " kind " + std::to_string(r.kind) + " off " +
                   std::to_string(int(r.offAngle)));
      LoadMap(kField, 10, 2, {{r.kind, 4, 2, 90, ""}});
      Play(d);
      AiCreature& c = npc(0);
      c.angle = float(AngleTo(c.position, player().position)) - r.offAngle;
      c.weapon->nextUseTick = 0;
      if (r.kind == KIND_BOSS_MG || r.kind == KIND_BOSS_PISTOL) c.state = STATE_IDLE;  // no hostage to guard
      game->gameTicks = 100;
      c.nextThinkTick = 100;  // it notices in the first frame
      const int first = FirstShot(c, 60);
      ASSERT_EQ(c.state == STATE_ATTACK || c.state == STATE_IDLE, true) << "it noticed the agent";
      EXPECT_EQ(c.noticeTick, 100u);
      const int want = d == DIFFICULTY_EASY ? std::max(r.normalFirst, 20) : r.normalFirst;
      EXPECT_EQ(first, want);
    }
  }
}

TEST_F(DifficultyTest, ThePauseGoesOnAfterAQuickLoad) {
  LoadMap(kField, 10, 2, {{KIND_TERRORIST1, 4, 2, 90, ""}});
  Play(DIFFICULTY_EASY);
  game->cheatFlags = CHEAT_INVULNERABLE;
  npc(0).nextThinkTick = 3;
  Frames(8);  // it notices in frame 3
  ASSERT_EQ(npc(0).state, STATE_ATTACK);
  ASSERT_EQ(npc(0).noticeTick, 3u);
  const std::vector<uint8_t> saved = level().QuickSaveBytes();
  auto firstShot = [&]() {
    const int32_t rounds = npc(0).ammo.rounds;
    for (int f = 0; f < 40; ++f) {
      const uint32_t tick = game->gameTicks;
      Frames(1);
      if (npc(0).ammo.rounds != rounds) return int(tick);
    }
    return -1;
  };
  EXPECT_EQ(firstShot(), 23);
  ASSERT_TRUE(level().QuickLoadFromBytes(saved));
  EXPECT_EQ(game->gameTicks, 8u);
  EXPECT_EQ(player().equipment.difficulty, DIFFICULTY_EASY);
  EXPECT_EQ(npc(0).noticeTick, 3u);
  EXPECT_EQ(firstShot(), 23);
}

TEST_F(DifficultyTest, AnEnemysHitOnTheAgentFollowsTheDifficulty) {
  struct Row {
    Difficulty difficulty;
    float afterOneHit;  // health left after one machine-gun hit (7)
    int hitsToKill;
  };
  const Row rows[] = {
      {DIFFICULTY_NORMAL, 3.0f, 2},
      {DIFFICULTY_EASY, 6.5f, 3},
      {DIFFICULTY_HARD, 1.25f, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Name(r.difficulty));
    LoadMap(kField, 6, 2, {{KIND_TERRORIST1, 4, 2, 90, ""}});
    Play(r.difficulty);
    AiCreature& enemy = npc(0);
    // A real burst: the enemy's bullet flies and hits.
    Face(enemy, true);
    enemy.weapon->nextUseTick = 0;
    enemy.Fire();
    for (int f = 0; f < 20 && player().health == 10.0f; ++f) Frames(1);
    EXPECT_EQ(player().health, r.afterOneHit);
    player().health = 10.0f;
    int hits = 0;
    while (player().Alive() && hits < 10) {
      player().TakeDamage(7.0f, &enemy);
      ++hits;
    }
    EXPECT_EQ(hits, r.hitsToKill);
    // What is not an enemy's hit is taken as it comes: a blast, or the agent's own weapon.
    LoadMap(kField, 6, 2, {{KIND_TERRORIST1, 4, 2, 90, ""}});
    Play(r.difficulty);
    player().TakeDamage(4.0f, nullptr);
    player().TakeDamage(1.5f, &player());
    EXPECT_EQ(player().health, 4.5f);
  }
}

}  // namespace
