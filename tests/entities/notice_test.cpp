// The notice marks: a "!" over an enemy on the very frame it sees the agent (or is shot by it, or, the
// boss, turns on the hostage), a "?" on the frame a noise sends it to look, each with its own sound;
// never before that frame, never over an enemy that did not notice, and the game runs the same without
// them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "entities/ai_fixture.h"
#include "gfx/colour.h"
#include "platform/virtual_keys.h"

namespace {

// An open yard with a short wall in its middle (columns 12, rows 3..9).
const std::vector<std::string> kYard = {
    "########################",  //
    "#......................#",  //
    "#......................#",  //
    "#...........#..........#",  //
    "#...........#..........#",  //
    "#...........#..........#",  //
    "#...........#..........#",  //
    "#...........#..........#",  //
    "#...........#..........#",  //
    "#...........#..........#",  //
    "#......................#",  //
    "#......................#",  //
    "#......................#",  //
    "########################",
};

// The states from which a noise that makes the enemy turn or look shows the "?".
bool Calm(const AiCreature& c, int32_t state) {
  if (c.KindTag() == KIND_BOSS_MG) return state == STATE_PATROL || state == STATE_IDLE;
  return state == STATE_PATROL || state == STATE_RETURN_TO_ROUTE || state == STATE_GUARD_POST ||
         state == STATE_GUARD_RETURN;
}

class NoticeTest : public AiWorld {
 protected:
  void TearDown() override {
    AiCreature::noticeMarksShown = true;
    AiWorld::TearDown();
  }
  // Pixels of the "!" (magenta) or the "?" (cyan) on the screen.
  int MarkPixels(bool seen) {
    const uint16_t colour =
        seen ? PackColour(game->colours, 255, 0, 255) : PackColour(game->colours, 0, 255, 255);
    int n = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x) n += display.Pixel(x, y) == colour;
    return n;
  }
};

enum Expect { kNever, kOnce, kSome, kEither };

struct Walk {
  const char* name;
  std::vector<fixtures::MapPlacement> enemies;
  int agentCol, agentRow;
  float heading;  // the agent walks this way
  bool run;       // running: its footsteps are heard
  int walkFrames;
  int frames;
  std::vector<Expect> sees;   // per enemy: notices the agent ("!") during the walk
  std::vector<Expect> hears;  // per enemy: turns or goes to look at a noise ("?")
};

TEST_F(NoticeTest, MarkAndSoundComeOnTheFrameTheEnemyNoticesAndNeverOtherwise) {
  const Walk walks[] = {
      {"in a guard's view from the first frame",
       {{KIND_GUARD1, 3, 6, 90, ""}},
       10,
       11,
       0,
       false,
       100,
       100,
       {kOnce},
       {kNever}},
      {"head on into a guard's sight range",
       {{KIND_GUARD1, 1, 11, 90, ""}},
       22,
       11,
       270,
       false,
       170,
       170,
       {kOnce},
       {kNever}},
      {"into the edge of a guard's cone from below",
       {{KIND_GUARD1, 3, 6, 0, ""}},
       9,
       11,
       0,
       false,
       170,
       170,
       {kOnce},
       {kNever}},
      {"past a guard's back", {{KIND_GUARD1, 6, 6, 270, ""}}, 9, 1, 180, false, 180, 180, {kNever}, {kNever}},
      {"across a guard's view beyond its range",
       {{KIND_GUARD1, 1, 12, 0, ""}},
       22,
       1,
       270,
       false,
       120,
       120,
       {kNever},
       {kNever}},
      {"behind the wall", {{KIND_GUARD1, 8, 6, 90, ""}}, 15, 3, 180, false, 90, 90, {kNever}, {kNever}},
      {"out from behind the wall",
       {{KIND_GUARD1, 8, 6, 90, ""}},
       13,
       6,
       180,
       false,
       140,
       140,
       {kOnce},
       {kNever}},
      {"running up behind a guard: it hears, turns and sees",
       {{KIND_GUARD1, 6, 6, 270, ""}},
       11,
       6,
       270,
       true,
       22,
       100,
       {kOnce},
       {kOnce}},
      {"a patrol walks into the agent's sight, its shout sends a guard looking",
       {{KIND_TERRORIST1, 3, 2, 90, "a"}, {KIND_GUARD1, 6, 6, 180, ""}},
       20,
       2,
       0,
       false,
       10,
       260,
       {kOnce, kEither},
       {kNever, kOnce}},
      {"the boss turns on its hostage when it sees the agent",
       {{KIND_BOSS_MG, 3, 6, 90, ""}, {KIND_HOSTAGE, 3, 8, 0, ""}},
       10,
       11,
       0,
       false,
       100,
       200,
       {kSome, kNever},
       {kNever, kNever}},
  };
  const std::vector<fixtures::MapWaypoint> route = {{"a", 3, 2, "b"}, {"b", 10, 2, "a"}};
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.name);
    LoadMap(kYard, w.agentCol, w.agentRow, w.enemies, route);
    game->cheatFlags = CHEAT_INVULNERABLE;  // its shots change nothing of what is watched here
    player().angle = w.heading;
    game->keyDown[VK_TAB] = w.run ? 1 : 0;
    const size_t n = level().creatures.size();
    Sound* spottedSound = npc(0).spottedSound;  // one sound of the cache for every creature
    Sound* suspectSound = npc(0).suspectSound;
    std::vector<int> seen(n, 0), heard(n, 0);
    bool shownSeen = false, shownHeard = false;
    for (int f = 0; f < w.frames; ++f) {
      game->keyDown[VK_UP] = f < w.walkFrames ? 1 : 0;
      std::vector<int32_t> before(n);
      std::vector<const Creature*> targetBefore(n);
      std::vector<NoticeMark> markBefore(n);
      std::vector<uint32_t> markTickBefore(n);
      for (size_t i = 0; i < n; ++i) {
        before[i] = npc(i).state;
        targetBefore[i] = npc(i).target;
        markBefore[i] = npc(i).noticeMark;
        markTickBefore[i] = npc(i).noticeMarkTick;
      }
      const int spottedBefore = PlaysOf(spottedSound), suspectBefore = PlaysOf(suspectSound);
      const uint32_t tick = game->gameTicks;
      Frames(1);
      int freshSeen = 0, freshHeard = 0;  // marks drawn for the first time in this frame
      for (size_t i = 0; i < n; ++i) {
        AiCreature& c = npc(i);
        SCOPED_TRACE("enemy " + std::to_string(i) + " frame " + std::to_string(f));
        // What the state machine decided this frame: into the attack (the boss also: about to turn on
        // the hostage, or, without one, taking aim at what it now sees), or from rest to a noise.
        const bool boss = c.KindTag() == KIND_BOSS_MG;
        bool sees =
            before[i] != STATE_ATTACK && c.state == STATE_ATTACK && !(boss && before[i] == STATE_SEARCH_DONE);
        if (boss && c.state == STATE_SEARCH_DONE && before[i] != STATE_SEARCH_DONE) sees = true;
        if (boss && before[i] == STATE_IDLE && c.state == STATE_IDLE && !targetBefore[i] && c.target)
          sees = true;
        const bool hears =
            !sees && Calm(c, before[i]) && (c.state == STATE_FACE_NOISE || c.state == STATE_SEARCH);
        // A new mark comes exactly with such a decision, of its kind; its clock is the decision's (a
        // noise heard while the agent moves, after the drawing, counts to the next frame).
        const bool newMark = c.noticeMark != NOTICE_NONE &&
                             (c.noticeMark != markBefore[i] || c.noticeMarkTick != markTickBefore[i]);
        EXPECT_EQ(newMark, sees || hears);
        if (newMark) {
          EXPECT_EQ(c.noticeMark, sees ? NOTICE_SEEN : NOTICE_HEARD);
          EXPECT_TRUE(c.noticeMarkTick == tick || c.noticeMarkTick == tick + 1) << c.noticeMarkTick;
          ++(sees ? seen : heard)[i];
        }
        // The mark drawn for the first time in this frame: one of this frame's clock, or one from the
        // frame before that a decision after the drawing has replaced since.
        NoticeMark fresh = NOTICE_NONE;
        if (c.noticeMarkTick == tick) fresh = c.noticeMark;
        if (c.noticeMarkTick == tick + 1 && markTickBefore[i] == tick) fresh = markBefore[i];
        freshSeen += fresh == NOTICE_SEEN;
        freshHeard += fresh == NOTICE_HEARD;
      }
      // Heard and on the screen in the same frame (at the screen's edge when the enemy is off it), and
      // nothing of the kind on the screen before the first.
      EXPECT_EQ(PlaysOf(spottedSound) - spottedBefore, freshSeen) << "frame " << f;
      EXPECT_EQ(PlaysOf(suspectSound) - suspectBefore, freshHeard) << "frame " << f;
      shownSeen = shownSeen || freshSeen > 0;
      shownHeard = shownHeard || freshHeard > 0;
      if (freshSeen) {
        EXPECT_GT(MarkPixels(true), 0) << "frame " << f;
      }
      if (freshHeard) {
        EXPECT_GT(MarkPixels(false), 0) << "frame " << f;
      }
      if (!shownSeen) {
        EXPECT_EQ(MarkPixels(true), 0) << "frame " << f;
      }
      if (!shownHeard) {
        EXPECT_EQ(MarkPixels(false), 0) << "frame " << f;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      SCOPED_TRACE("enemy " + std::to_string(i));
      if (w.sees[i] == kNever) {
        EXPECT_EQ(seen[i], 0);
      }
      if (w.sees[i] == kOnce) {
        EXPECT_EQ(seen[i], 1);
      }
      if (w.sees[i] == kSome) {
        EXPECT_GE(seen[i], 1);
      }
      if (w.hears[i] == kNever) {
        EXPECT_EQ(heard[i], 0);
      }
      if (w.hears[i] == kOnce) {
        EXPECT_EQ(heard[i], 1);
      }
    }
    std::memset(game->keyDown, 0, sizeof(game->keyDown));
  }
}

TEST_F(NoticeTest, ShotByTheAgentItTurnsOnItWithAMarkButNotAgainWhileAttacking) {
  LoadMap(kYard, 10, 6, {{KIND_TERRORIST1, 3, 6, 270, ""}, {KIND_HOSTAGE, 3, 9, 0, ""}});
  AiCreature& c = npc(0);
  c.TakeDamage(1.0f, &player());
  EXPECT_EQ(c.state, STATE_ATTACK);
  EXPECT_EQ(c.noticeMark, NOTICE_SEEN);
  EXPECT_EQ(c.noticeMarkTick, 0u);
  EXPECT_EQ(PlaysOf(c.spottedSound), 0);  // heard with the picture that shows the mark
  game->gameTicks = 5;
  c.TakeDamage(1.0f, &player());
  EXPECT_EQ(c.noticeMarkTick, 0u);  // it knew already
  game->gameTicks = 0;
  Frames(1);
  EXPECT_EQ(PlaysOf(c.spottedSound), 1);
  c.TakeDamage(100.0f, &player());
  Frames(1);
  EXPECT_EQ(PlaysOf(c.spottedSound), 1);
  EXPECT_EQ(c.noticeMark, NOTICE_NONE);  // gone with its bearer
  // A shot from nowhere (an explosion) is not the agent, and a hostage never turns on anyone.
  LoadMap(kYard, 10, 6, {{KIND_TERRORIST1, 3, 6, 270, ""}, {KIND_HOSTAGE, 3, 9, 0, ""}});
  npc(0).TakeDamage(1.0f, nullptr);
  npc(1).TakeDamage(1.0f, &player());
  Frames(1);
  EXPECT_EQ(npc(0).noticeMark, NOTICE_NONE);
  EXPECT_EQ(npc(1).noticeMark, NOTICE_NONE);
  EXPECT_EQ(PlaysOf(npc(0).spottedSound) + PlaysOf(npc(1).spottedSound), 0);
}

TEST_F(NoticeTest, MarkSitsOverTheFigureRisesAndGoesAfterASecond) {
  LoadMap(kYard, 10, 6, {{KIND_GUARD1, 3, 6, 270, ""}});
  AiCreature& c = npc(0);
  Frames(1);
  c.Notice(NOTICE_SEEN);
  auto markTop = [&]() {
    const uint16_t magenta = PackColour(game->colours, 255, 0, 255);
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (display.Pixel(x, y) == magenta) return TilePos(x, y);
    return TilePos(-1, -1);
  };
  auto screenOf = [&](const Vec2& p) {
    return TilePos(RoundToInt(p.x) - level().cameraWhole.x, RoundToInt(p.y) - level().cameraWhole.y);
  };
  // The test mark is 8 x 12: centred over the figure, its foot 18 pixels above the centre at first, then
  // a pixel higher each frame up to five.
  std::vector<int32_t> rise;
  int shown = 0;
  for (uint32_t f = 0; f < AiCreature::kNoticeMarkFrames + 2; ++f) {
    level().Frame(&display);
    const TilePos at = markTop();
    if (at.x < 0) continue;
    ++shown;
    const TilePos s = screenOf(c.position);
    EXPECT_EQ(at.x, s.x - 4);
    rise.push_back(s.y - 18 - 12 - at.y);
  }
  const std::vector<int32_t> wantRise = {0, 1, 2, 3, 4, 5, 5, 5};
  ASSERT_GE(rise.size(), wantRise.size());
  EXPECT_EQ(std::vector<int32_t>(rise.begin(), rise.begin() + 8), wantRise);
  // 33 frames, of which four of the last eight blink it out.
  EXPECT_EQ(shown, 29);
  EXPECT_EQ(c.noticeMark, NOTICE_NONE);

  // Far off the screen the mark waits at the screen's edge, on the enemy's side.
  c.Notice(NOTICE_HEARD);
  c.position = Vec2(float(level().cameraWhole.x) - 300.0f, c.position.y);
  level().Frame(&display);
  const uint16_t cyan = PackColour(game->colours, 0, 255, 255);
  const TilePos s = screenOf(c.position);
  EXPECT_EQ(display.Pixel(2, s.y - 18 - 12), cyan);
  EXPECT_NE(display.Pixel(1, s.y - 18 - 12), cyan);
  // A dead enemy shows none.
  c.Notice(NOTICE_SEEN);
  c.flags &= ~uint32_t(ALIVE);
  level().Frame(&display);
  EXPECT_EQ(markTop(), TilePos(-1, -1));
}

// The same walk into three enemies, with and without the marks: every frame the whole saved state of the
// mission and the random numbers are the same, and only the screen differs.
TEST_F(NoticeTest, TheGameRunsTheSameWithoutTheMarks) {
  std::vector<std::vector<uint8_t>> states[2];
  std::vector<int32_t> seeds[2];
  int marked[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    AiCreature::noticeMarksShown = run == 0;
    LoadMap(kYard, 20, 2,
            {{KIND_TERRORIST1, 3, 2, 90, "a"}, {KIND_GUARD1, 4, 9, 180, ""}, {KIND_GUARD2, 16, 11, 0, ""}},
            {{"a", 3, 2, "b"}, {"b", 10, 2, "a"}});
    player().angle = 270.0f;
    std::memset(game->keyDown, 0, sizeof(game->keyDown));
    for (int f = 0; f < 400 && player().Alive(); ++f) {
      game->keyDown[VK_UP] = f < 120 || (f > 200 && f < 260);
      game->keyDown[VK_TAB] = f > 200;
      game->keyDown[VK_CONTROL] = f > 150 && f % 40 < 10;
      game->keyDown[VK_LEFT] = f > 260 && f % 30 < 4;
      Frames(1);
      states[run].push_back(level().QuickSaveBytes());
      seeds[run].push_back(level().randomSeed);
      for (const auto& c : level().creatures) marked[run] += c->noticeMark != NOTICE_NONE;
    }
    std::memset(game->keyDown, 0, sizeof(game->keyDown));
  }
  EXPECT_GT(marked[0], 0);
  EXPECT_EQ(marked[1], 0);
  ASSERT_EQ(states[0].size(), states[1].size());
  for (size_t f = 0; f < states[0].size(); ++f) {
    ASSERT_TRUE(states[0][f] == states[1][f]) << "the missions part at frame " << f;
    ASSERT_EQ(seeds[0][f], seeds[1][f]) << "frame " << f;
  }
}

}  // namespace
