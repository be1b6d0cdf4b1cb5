// The placed kinds: the factory, the guard at its post, the boss with its hostage, and the hostage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "entities/ai_fixture.h"
#include "gfx/sprite_cache.h"
#include "util/byte_reader.h"
#include "weapons/weapon.h"

namespace {

// Player positions used throughout: with a creature on (3,4), the tests expect it to see the agent
// at kInView once it faces that way, and never to see it at kHidden.
const Vec2 kInView = TileCentre(6, 4);
const Vec2 kHidden = TileCentre(10, 4);

// Turns a path into "(x,y)" pairs, so {(2,4),(1,4)} reads "(2,4)(1,4)"; an empty path gives "",
// which the countdown rows expect when no walk back is planned.
std::string Show(const std::deque<TilePos>& path) {
  std::string s;
  for (const TilePos& t : path) s += "(" + std::to_string(t.x) + "," + std::to_string(t.y) + ")";
  return s;
}

// ---- The factory ----

class AiKindsTest : public AiWorld {};

TEST_F(AiKindsTest, FactoryBuildsEveryKind) {
  // The level assets are put in place first because each row compares the creature's sprite
  // pointer with what the sprite cache returns for the listed path.
  fixtures::PutLevelAssets();
  struct Row {
    int32_t kind;
    const char* sprite;
    AiState state;
    // The slot doubles as the expected animation id, checked below.
    int32_t slot;  // the weapon's slot; -1 for none
    int32_t rounds;
  };
  const Row rows[] = {
      {KIND_TERRORIST1, "gfx\\terrorist1.spr", STATE_PATROL, SLOT_MACHINE_GUN, 50},
      {KIND_BOSS_MG, "gfx\\bigboss.spr", STATE_PATROL, SLOT_MACHINE_GUN, 50},
      {KIND_BOSS_PISTOL, "gfx\\bigboss.spr", STATE_PATROL, SLOT_PISTOL, 12},
      {KIND_BOSS_KNIFE, "gfx\\bigboss.spr", STATE_PATROL, SLOT_KNIFE, 0},
      {KIND_HOSTAGE, "gfx\\hostage1.spr", STATE_PATROL, -1, 0},
      {KIND_GUARD1, "gfx\\terrorist1.spr", STATE_GUARD_POST, SLOT_MACHINE_GUN, 50},
      {KIND_TERRORIST2, "gfx\\terrorist2.spr", STATE_PATROL, SLOT_MACHINE_GUN, 50},
      {KIND_GUARD2, "gfx\\terrorist2.spr", STATE_GUARD_POST, SLOT_MACHINE_GUN, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    // The factory returns null for a kind it does not know (see the last loop), so the assert
    // stops this row before any dereference.
    std::unique_ptr<AiCreature> c = CreateCreature(r.kind);
    ASSERT_TRUE(c != nullptr);
    EXPECT_EQ(c->KindTag(), r.kind);
    EXPECT_EQ(c->Side(), SIDE_ENEMY);
    EXPECT_EQ(c->health, 7.0f);
    EXPECT_EQ(c->state, r.state);
    EXPECT_EQ(c->nextThinkTick, 0u);
    EXPECT_EQ(c->sprite, game->gameSprites->Get(std::string(r.sprite)));
    EXPECT_EQ(c->ammo.rounds, r.rounds);
    // Only the hostage carries HOSTAGE_FLAG; every other kind must have it clear.
    EXPECT_EQ((c->flags & HOSTAGE_FLAG) != 0, r.kind == KIND_HOSTAGE);
    // The hostage has no weapon; every armed kind must agree in three places: the weapon's own
    // slot, the creature's weaponSlot and the animation id.
    if (r.slot < 0) {
      EXPECT_TRUE(c->weapon == nullptr);
    } else {
      ASSERT_TRUE(c->weapon != nullptr);
      EXPECT_EQ(c->weapon->WeaponSlot(), r.slot);
      EXPECT_EQ(c->weaponSlot, r.slot);
      EXPECT_EQ(c->anim.id, uint32_t(r.slot));
    }
  }
  // The second terrorist and guard kinds are built from the same classes as the first; each
  // temporary creature is destroyed at the end of its own statement.
  EXPECT_NE(dynamic_cast<Terrorist*>(CreateCreature(KIND_TERRORIST2).get()), nullptr);
  EXPECT_NE(dynamic_cast<GuardTerrorist*>(CreateCreature(KIND_GUARD2).get()), nullptr);
  EXPECT_NE(dynamic_cast<Boss*>(CreateCreature(KIND_BOSS_KNIFE).get()), nullptr);
  EXPECT_NE(dynamic_cast<Hostage*>(CreateCreature(KIND_HOSTAGE).get()), nullptr);
  // -1, 8 and 1000 are not kinds, and each gives null.
  for (int32_t kind : {-1, 8, 1000}) EXPECT_TRUE(CreateCreature(kind) == nullptr) << kind;
}

// ---- GuardTerrorist ----

class GuardTest : public AiWorld {
 protected:
  // A guard on (3,4) facing 45 degrees; `more` adds creatures after it.
  GuardTerrorist& LoadGuard(const Vec2& playerAt, const std::vector<fixtures::MapPlacement>& more = {}) {
    // The guard goes first so it is npc(0); the extra placements follow as npc(1), npc(2) and so
    // on.
    std::vector<fixtures::MapPlacement> placed = {{KIND_GUARD1, 3, 4, 45, ""}};
    placed.insert(placed.end(), more.begin(), more.end());
    LoadMap(kAiRoom, 1, 1, placed);
    player().position = playerAt;
    // A reference dynamic_cast throws std::bad_cast if npc(0) is not a GuardTerrorist, which fails
    // the test instead of touching a wrong type.
    return dynamic_cast<GuardTerrorist&>(npc(0));
  }
};

TEST_F(GuardTest, SpotsFromItsPostAndShoutsFurtherThanATerrorist) {
  // The listener is 336 pixels away by the game's measure: beyond a terrorist's 250, within a guard's 350.
  // Two more at exactly 350 pixels and at 351 (349 across and 4 down count 351).
  GuardTerrorist& g = LoadGuard(
      kInView,
      {{KIND_TERRORIST1, 12, 7, 0, ""}, {KIND_TERRORIST1, 14, 4, 0, ""}, {KIND_TERRORIST1, 14, 4, 0, ""}});
  AiCreature& listener = npc(1);
  // Both are moved off their placed tile to pin the shout's edge: 350 straight across, and 349
  // across plus half of 4 down, which the game counts as 351.
  npc(2).position = g.position + Vec2(350.0f, 0.0f);
  npc(3).position = g.position + Vec2(349.0f, 4.0f);
  Face(g, true);
  // The heading at the moment of sighting is kept, because the guard records it as its post
  // heading when it leaves the post.
  const float sighted = g.angle;
  g.Think();
  EXPECT_EQ(g.state, STATE_ATTACK);
  EXPECT_EQ(g.target, &player());
  EXPECT_EQ(g.post, TilePos(3, 4));
  EXPECT_EQ(g.postAngle, sighted);
  EXPECT_EQ(PlaysOf(g.alarmSound), 1);
  // The shout reaches the listener at 336 and the creature at exactly 350, which still searches
  // although the noise arrives with strength zero; the one at 351 hears nothing at all.
  EXPECT_EQ(listener.state, STATE_SEARCH);
  EXPECT_EQ(npc(2).state, STATE_SEARCH);
  EXPECT_EQ(npc(2).lastNoise.strength, 0.0f);
  EXPECT_EQ(npc(3).state, STATE_PATROL);
  EXPECT_EQ(npc(3).lastNoise.type, 0);
}

TEST_F(GuardTest, LosingThePlayerTakesUpThePostHeadingWhereItStands) {
  GuardTerrorist& g = LoadGuard(kInView);
  // Facing 90 degrees it sees the agent, so this Think leaves the post and records 90 as the post
  // heading.
  g.angle = 90.0f;
  g.Think();
  ASSERT_EQ(g.state, STATE_ATTACK);
  ASSERT_EQ(g.postAngle, 90.0f);

  // It crept on and turned while shooting; then the player vanished.
  g.position = TileCentre(4, 5);
  // 12 degrees off the post heading, so the turn back below takes three frames: 5, 5 and the last
  // 2.
  g.angle = 102.0f;
  // Invisibility makes the next Think lose the target without moving the agent.
  game->cheatFlags = CHEAT_INVISIBLE;
  g.Think();
  EXPECT_EQ(g.state, STATE_GUARD_RETURN);
  EXPECT_EQ(g.target, nullptr);
  // No path is planned: the guard takes up its post where it now stands.
  EXPECT_TRUE(g.path.empty());

  // 5 degrees a frame back to the post heading; the post is taken up only once it is met exactly.
  const float expected[] = {97.0f, 92.0f, 90.0f};
  // After each turn that has not yet met 90, a Think must leave it returning; only an exact match
  // ends the return.
  for (float want : expected) {
    g.Act();
    EXPECT_FLOAT_EQ(g.angle, want);
    if (want != 90.0f) {
      g.Think();
      EXPECT_EQ(g.state, STATE_GUARD_RETURN) << "heading error " << g.headingError;
    }
  }
  EXPECT_EQ(g.headingError, 0.0f);
  g.Think();
  EXPECT_EQ(g.state, STATE_GUARD_POST);
  EXPECT_EQ(g.position, TileCentre(4, 5));  // where it stood, not where the post was
}

TEST_F(GuardTest, AfterASearchWalksBackToItsPost) {
  GuardTerrorist& g = LoadGuard(kHidden);
  // Invisibility keeps the search from ever finding the agent, so the guard runs through its whole
  // give-up sequence.
  game->cheatFlags = CHEAT_INVISIBLE;  // it never finds anybody
  NoiseEvent steps = Noise(&player(), SIDE_PLAYER, kHidden, NOISE_FOOTSTEPS, 0);
  g.Hear(steps);
  ASSERT_EQ(g.state, STATE_SEARCH);
  EXPECT_EQ(g.post, TilePos(3, 4));
  EXPECT_EQ(g.postAngle, 45.0f);

  std::vector<int32_t> states = {g.state};
  int frames = 0;
  // The 4000-frame cap turns a guard that never gets back into a failed comparison instead of an
  // endless loop.
  while (g.state != STATE_GUARD_POST && frames++ < 4000) {
    Step(g);
    // Only changes of state are kept, so the list below is the order of states, not their lengths.
    if (g.state != states.back()) states.push_back(g.state);
  }
  const std::vector<int32_t> want = {STATE_SEARCH, STATE_SEARCH_DONE, STATE_LOOK_AROUND, STATE_GUARD_RETURN,
                                     STATE_GUARD_POST};
  EXPECT_EQ(states, want);
  // It ends on its placed tile facing its placed heading, recorded when the noise drew it away.
  EXPECT_EQ(g.Tile(), TilePos(3, 4));
  EXPECT_EQ(g.angle, 45.0f);
}

TEST_F(GuardTest, HearingReactions) {
  enum Expect { kNothing, kFaces, kSearchesThere, kSearchesAlarm };
  struct Row {
    const char* name;
    AiState state;
    int32_t side;
    int32_t type;
    Vec2 at;
    Expect expect;
  };
  const Row rows[] = {
      {"explosion at the post", STATE_GUARD_POST, SIDE_NONE, NOISE_EXPLOSION, kHidden, kFaces},
      {"explosion interrupts even a search", STATE_SEARCH, SIDE_NONE, NOISE_EXPLOSION, kHidden, kFaces},
      {"player's shot in view", STATE_GUARD_POST, SIDE_PLAYER, NOISE_SHOT, kInView, kFaces},
      {"player's steps behind a wall", STATE_GUARD_POST, SIDE_PLAYER, NOISE_FOOTSTEPS, kHidden,
       kSearchesThere},
      {"another creature's alarm", STATE_GUARD_POST, SIDE_ENEMY, NOISE_ALARM, kInView, kSearchesAlarm},
      {"a death cry at the post", STATE_GUARD_POST, SIDE_ENEMY, NOISE_DEATH_CRY, kHidden, kFaces},
      {"a death cry while walking back", STATE_GUARD_RETURN, SIDE_ENEMY, NOISE_DEATH_CRY, kInView,
       kSearchesThere},
      {"another creature's shot", STATE_GUARD_POST, SIDE_ENEMY, NOISE_SHOT, kInView, kNothing},
      {"anything while attacking", STATE_ATTACK, SIDE_PLAYER, NOISE_SHOT, kInView, kNothing},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row starts from a fresh map; the agent sits on (1,1), away from the noises, which are
    // placed by the row.
    GuardTerrorist& g = LoadGuard(TileCentre(1, 1), {{KIND_TERRORIST1, 12, 2, 0, ""}});
    AiCreature& other = npc(1);
    // Another creature's alarm sends the guard to that creature's target position, so this tile is
    // what the alarm row expects at the end of the path.
    other.targetPosition = TileCentre(13, 6);
    g.state = r.state;
    // A guard already away from its post is given an earlier post and a path, so each row shows
    // whether the reaction keeps, replaces or clears them.
    if (r.state != STATE_GUARD_POST) {
      g.post = TilePos(1, 6);  // recorded earlier
      g.postAngle = 0.0f;
      g.path = {{3, 5}, {2, 6}, {1, 6}};
      g.pathGoal = g.post;
    }
    // Player noises come from the agent, enemy noises from the other terrorist, and an explosion
    // has no source.
    Creature* source = r.side == SIDE_PLAYER  ? static_cast<Creature*>(&player())
                       : r.side == SIDE_ENEMY ? &other
                                              : nullptr;
    g.Hear(Noise(source, r.side, r.at, r.type, 300));

    switch (r.expect) {
      case kNothing:
        EXPECT_EQ(g.state, r.state);
        break;
      case kFaces:
        EXPECT_EQ(g.state, STATE_FACE_NOISE);
        // Facing a noise runs a countdown of 6 and drops any path it had.
        EXPECT_EQ(g.stateCounter, 6);
        EXPECT_FLOAT_EQ(g.wantedAngle, float(AngleTo(g.position, r.at)));
        EXPECT_TRUE(g.path.empty());
        break;
      case kSearchesThere:
        EXPECT_EQ(g.state, STATE_SEARCH);
        ASSERT_FALSE(g.path.empty());
        // Searching plans a path that ends on the noise's tile.
        EXPECT_EQ(g.path.back(), TileOf(r.at));
        break;
      case kSearchesAlarm:
        EXPECT_EQ(g.state, STATE_SEARCH);
        ASSERT_FALSE(g.path.empty());
        EXPECT_EQ(g.path.back(), TilePos(13, 6));
        break;
    }
    // Leaving the post records it; a guard already away keeps the post it had.
    if (r.state == STATE_GUARD_POST && r.expect != kNothing) {
      EXPECT_EQ(g.post, TilePos(3, 4));
      EXPECT_EQ(g.postAngle, 45.0f);
    } else if (r.state != STATE_GUARD_POST) {
      EXPECT_EQ(g.post, TilePos(1, 6));
    }
  }
}

TEST_F(GuardTest, CountdownSendsItBackUnlessItSpotsThePlayer) {
  struct Row {
    const char* name;
    AiState state;
    int32_t counter;
    Vec2 playerAt;
    int32_t wantState;
    const char* wantPath;
  };
  const Row rows[] = {
      {"looking around, more to come", STATE_LOOK_AROUND, 2, kHidden, STATE_LOOK_AROUND, ""},
      {"looking around over", STATE_LOOK_AROUND, 1, kHidden, STATE_GUARD_RETURN, "(2,4)(1,4)"},
      {"facing a noise over", STATE_FACE_NOISE, 1, kHidden, STATE_GUARD_RETURN, "(2,4)(1,4)"},
      {"over, but the player is right there", STATE_FACE_NOISE, 1, kInView, STATE_ATTACK, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row places the agent at kInView or kHidden and then turns the guard toward it, so only
    // the in-view row can spot it.
    GuardTerrorist& g = LoadGuard(r.playerAt);
    // A post two tiles to the left: from (3,4) the walk back is (2,4) then (1,4).
    g.post = TilePos(1, 4);
    g.state = r.state;
    g.stateCounter = r.counter;
    Face(g, true);
    game->gameTicks = 40;
    // With the clock at 40, every row expects the next Think 10 ticks later, whichever way the
    // countdown went.
    g.Think();
    EXPECT_EQ(g.state, r.wantState);
    EXPECT_EQ(Show(g.path), r.wantPath);
    EXPECT_EQ(g.nextThinkTick, 50u);
  }
}

// A hit from the agent sends the guard straight to attack while still at its post; the post and
// heading kept are the placed ones.
TEST_F(GuardTest, ShotAtItsPostItStillKnowsWhereThePostIs) {
  GuardTerrorist& g = LoadGuard(kHidden);
  g.TakeDamage(1.0f, &player());
  EXPECT_EQ(g.state, STATE_ATTACK);
  EXPECT_EQ(g.post, TilePos(3, 4));
  EXPECT_EQ(g.postAngle, 45.0f);
}

TEST_F(GuardTest, RecordCarriesThePostAfterThePath) {
  GuardTerrorist& g = LoadGuard(kHidden);
  // Post (7,2) is written as row 2, then column 7, after the heading error and a zero word.
  g.post = TilePos(7, 2);
  g.postAngle = 135.5f;
  g.headingError = -3.25f;
  g.path = {{4, 4}};
  ByteWriter w;
  g.Save(w);
  // The record's size is checked whole; the guard's own 20 bytes come last, after the path.
  ASSERT_EQ(w.data.size(), 36u + 112u + 2u * 12u + 20u);
  const uint8_t* tail = w.data.data() + w.data.size() - 20;
  float angle, error;
  int32_t zero, row, col;
  // memcpy reads each field without assuming the bytes are aligned for float or int32_t.
  std::memcpy(&angle, tail, 4);
  std::memcpy(&error, tail + 4, 4);
  std::memcpy(&zero, tail + 8, 4);
  std::memcpy(&row, tail + 12, 4);
  std::memcpy(&col, tail + 16, 4);
  EXPECT_EQ(angle, 135.5f);
  EXPECT_EQ(error, -3.25f);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 7);

  // A fresh creature of the same kind must read the record back field for field and use up exactly
  // every byte.
  std::unique_ptr<AiCreature> copy = CreateCreature(g.KindTag());
  ByteReader in(w.data);
  ASSERT_TRUE(copy->Load(in));
  EXPECT_TRUE(in.AtEnd());
  auto& back = dynamic_cast<GuardTerrorist&>(*copy);
  EXPECT_EQ(back.post, TilePos(7, 2));
  EXPECT_EQ(back.postAngle, 135.5f);
  EXPECT_EQ(back.headingError, -3.25f);
  EXPECT_EQ(Show(back.path), "(4,4)");

  // Dropping the last 4 bytes cuts the post column, and Load must report failure.
  std::vector<uint8_t> cut(w.data.begin(), w.data.end() - 4);
  ByteReader cutIn(cut);
  EXPECT_FALSE(copy->Load(cutIn));
}

// ---- Boss ----

class BossTest : public AiWorld {
 protected:
  // A boss of `kind` on (3,4) facing right, with a hostage on (3,6) below it when asked.
  Boss& LoadBoss(bool withHostage, const Vec2& playerAt, int32_t kind = KIND_BOSS_MG) {
    // The boss faces right (90 degrees); the hostage two tiles below lies at 180 from it.
    std::vector<fixtures::MapPlacement> placed = {{kind, 3, 4, 90, ""}};
    if (withHostage) placed.push_back({KIND_HOSTAGE, 3, 6, 0, ""});
    LoadMap(kAiRoom, 1, 1, placed);
    player().position = playerAt;
    return dynamic_cast<Boss&>(npc(0));
  }
  // The hostage is the second creature when present; without one this returns null.
  AiCreature* hostage() { return level().creatures.size() > 1 ? level().creatures[1].get() : nullptr; }
};

TEST_F(BossTest, WithoutHostageFightsWhateverItSees) {
  Boss& b = LoadBoss(false, kHidden);
  // Without a hostage the boss goes idle, and an idle boss stands still until it sees someone.
  b.Think();
  EXPECT_EQ(b.state, STATE_IDLE);
  EXPECT_EQ(b.hostage, nullptr);
  const Vec2 start = b.position;
  b.Act();
  EXPECT_EQ(b.position, start);  // nobody to fight: it neither patrols nor searches

  player().position = kInView;
  Face(b, true);
  // 10 degrees off the agent is within the 20 degrees it needs to fire.
  b.angle += 10.0f;
  b.weapon->nextUseTick = 0;
  b.Think();
  EXPECT_EQ(b.target, &player());
  EXPECT_EQ(b.state, STATE_IDLE);
  b.Act();
  // One shot uses one of the machine gun's 50 rounds.
  EXPECT_EQ(b.ammo.rounds, 49);  // within 20 degrees: it shoots
  EXPECT_NE(b.position, start);  // and creeps forward
}

TEST_F(BossTest, ShootsTheHostageWhenItSeesThePlayerThenThePlayer) {
  Boss& b = LoadBoss(true, kHidden);
  AiCreature* h = hostage();
  b.Think();
  EXPECT_EQ(b.state, STATE_PATROL);
  EXPECT_EQ(b.hostage, h);
  EXPECT_EQ(b.hostageAngle, 180.0f);
  const Vec2 start = b.position;
  b.Act();
  // It turns 5 degrees from 90 toward the hostage at 180 and does not walk.
  EXPECT_FLOAT_EQ(b.angle, 95.0f);  // turning to keep an eye on the hostage
  EXPECT_EQ(b.position, start);

  player().position = kInView;
  b.angle = 90.0f;
  b.Think();
  EXPECT_EQ(b.state, STATE_ATTACK);
  // Seeing the agent, the boss turns on the hostage rather than on the agent.
  EXPECT_EQ(b.target, h);
  b.Think();
  EXPECT_EQ(b.state, STATE_ATTACK);  // while the hostage lives, it stays the target

  // Once the hostage is dead the boss drops it and its target and goes idle; only then does the
  // agent become its target.
  h->TakeDamage(100.0f, nullptr);
  b.Think();
  EXPECT_EQ(b.state, STATE_IDLE);
  EXPECT_EQ(b.hostage, nullptr);
  EXPECT_EQ(b.target, nullptr);
  Face(b, true);
  b.Think();
  EXPECT_EQ(b.target, &player());
}

TEST_F(BossTest, AttackWithoutHostageEndsWhenTheTargetIsOutOfSight) {
  Boss& b = LoadBoss(false, kInView);
  // A hit from the agent makes it the target even without sight; the attack lasts only while the
  // target stays in view.
  b.TakeDamage(1.0f, &player());  // shot by the player: it attacks the player
  EXPECT_EQ(b.state, STATE_ATTACK);
  EXPECT_EQ(b.target, &player());
  Face(b, true);
  b.Think();
  EXPECT_EQ(b.state, STATE_ATTACK);
  player().position = kHidden;
  b.Think();
  EXPECT_EQ(b.state, STATE_IDLE);
  EXPECT_EQ(b.target, nullptr);
}

TEST_F(BossTest, HearingReactions) {
  struct Row {
    const char* name;
    bool hostage;
    AiState state;
    int32_t side;
    int32_t type;
    float strength;
    int32_t wantState;
  };
  const Row rows[] = {
      {"quiet player noise: turns", true, STATE_PATROL, SIDE_PLAYER, NOISE_SHOT, 199.0f, STATE_FACE_NOISE},
      {"loud player noise: the hostage pays", true, STATE_PATROL, SIDE_PLAYER, NOISE_SHOT, 200.0f,
       STATE_SEARCH_DONE},
      {"an alarm: the hostage pays", true, STATE_PATROL, SIDE_ENEMY, NOISE_ALARM, 10.0f, STATE_SEARCH_DONE},
      {"an alarm without hostage", false, STATE_IDLE, SIDE_ENEMY, NOISE_ALARM, 10.0f, STATE_IDLE},
      {"loud player noise without hostage: turns", false, STATE_IDLE, SIDE_PLAYER, NOISE_FOOTSTEPS, 250.0f,
       STATE_FACE_NOISE},
      {"another creature's shot", true, STATE_PATROL, SIDE_ENEMY, NOISE_SHOT, 300.0f, STATE_PATROL},
      {"an explosion", true, STATE_PATROL, SIDE_NONE, NOISE_EXPLOSION, 300.0f, STATE_PATROL},
      {"anything while attacking", true, STATE_ATTACK, SIDE_PLAYER, NOISE_SHOT, 300.0f, STATE_ATTACK},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Boss& b = LoadBoss(r.hostage, kHidden);
    // Think links the hostage or gives up on one; the state and target are then set by hand, so
    // each row measures what Hear alone changes.
    b.Think();  // finds its hostage, or gives up on one
    b.state = r.state;
    b.target = nullptr;
    // Only player rows get a source; the alarm row's source is null.
    Creature* source = r.side == SIDE_PLAYER ? &player() : nullptr;
    const Vec2 at = TileCentre(10, 6);
    b.Hear(Noise(source, r.side, at, r.type, 300, r.strength));
    EXPECT_EQ(b.state, r.wantState);
    // A loud player noise or an alarm with a hostage makes the hostage the target, and the next
    // Think attacks it.
    if (r.wantState == STATE_SEARCH_DONE) {
      EXPECT_EQ(b.target, hostage());
      b.Think();
      EXPECT_EQ(b.state, STATE_ATTACK);
    }
    if (r.wantState == STATE_FACE_NOISE) {
      EXPECT_EQ(b.stateCounter, 6);
      EXPECT_FLOAT_EQ(b.wantedAngle, float(AngleTo(b.position, at)));
      b.Act();
      // From 90 degrees toward the noise on (10,6) it turns 5 degrees in a frame.
      EXPECT_FLOAT_EQ(b.angle, 95.0f);  // 5 degrees a frame towards it
    }
  }
}

TEST_F(BossTest, HearsTheSameSourceAgainAndAgain) {
  Boss& b = LoadBoss(true, kHidden);
  b.Think();
  NoiseEvent quiet = Noise(&player(), SIDE_PLAYER, TileCentre(10, 2), NOISE_SHOT, 300, 50.0f);
  b.Hear(quiet);
  b.Think();
  b.Think();
  // Two Thinks have counted the facing down from 6 to 4.
  ASSERT_EQ(b.stateCounter, 4);
  b.Hear(quiet);  // same source, same tick: heard anyway
  // Hearing the same source again restarts the countdown at 6.
  EXPECT_EQ(b.stateCounter, 6);
}

TEST_F(BossTest, FacingANoiseEndsInGuardingOrFighting) {
  for (bool withHostage : {true, false}) {
    SCOPED_TRACE(withHostage ? "with hostage" : "without hostage");
    Boss& b = LoadBoss(withHostage, kHidden);
    b.Think();
    b.state = STATE_FACE_NOISE;
    b.stateCounter = 1;
    // With one count left the facing ends: back to guarding a hostage it has, or idle without one.
    b.Think();
    EXPECT_EQ(b.state, withHostage ? STATE_PATROL : STATE_IDLE);

    b.state = STATE_FACE_NOISE;
    b.stateCounter = 3;
    player().position = kInView;
    Face(b, true);
    // With three counts left but the agent in view, it attacks at once: the hostage if there is
    // one, else the agent.
    b.Think();
    EXPECT_EQ(b.state, STATE_ATTACK);
    EXPECT_EQ(b.target, withHostage ? static_cast<Creature*>(hostage()) : &player());
  }
}

TEST_F(BossTest, SavedBossComesBackWithItsWeaponAndFindsTheHostage) {
  for (int32_t kind : {KIND_BOSS_MG, KIND_BOSS_PISTOL, KIND_BOSS_KNIFE}) {
    SCOPED_TRACE(kind);
    Boss& b = LoadBoss(true, kHidden, kind);
    EXPECT_EQ(b.KindTag(), kind);
    ByteWriter w;
    b.Save(w);
    std::unique_ptr<AiCreature> copy = CreateCreature(b.KindTag());
    ByteReader in(w.data);
    ASSERT_TRUE(copy->Load(in));
    // The hostage is compared only after LinkAfterLoad, which sets up the link once every creature
    // of the level is loaded.
    copy->LinkAfterLoad();
    EXPECT_EQ(copy->weaponSlot, b.weaponSlot);
    EXPECT_EQ(dynamic_cast<Boss&>(*copy).hostage, hostage());
  }
  // The tag follows the weapon it holds now.
  Boss& b = LoadBoss(false, kHidden, KIND_BOSS_MG);
  const std::pair<int32_t, int32_t> slots[] = {
      {SLOT_PISTOL, KIND_BOSS_PISTOL}, {SLOT_KNIFE, KIND_BOSS_KNIFE}, {SLOT_MACHINE_GUN, KIND_BOSS_MG}};
  for (auto [slot, tag] : slots) {
    // Changing the weapon changes the kind tag, so a saved boss is rebuilt by the factory with the
    // weapon it held when saved.
    b.SetWeapon(CreateWeaponForSlot(slot, &b));
    EXPECT_EQ(b.KindTag(), tag);
  }
}

// ---- Hostage ----

class HostageTest : public AiWorld {
 protected:
  // A hostage on (3,4) facing up, and a terrorist on (4,4) next to it.
  Hostage& LoadHostage() {
    // The terrorist on (4,4) stands beside the hostage, so a death cry would reach it.
    LoadMap(kAiRoom, 10, 4, {{KIND_HOSTAGE, 3, 4, 0, ""}, {KIND_TERRORIST1, 4, 4, 0, ""}});
    return dynamic_cast<Hostage&>(npc(0));
  }
};

TEST_F(HostageTest, StartsFollowingWhenThePlayerComesWithin32Pixels) {
  struct Row {
    const char* name;
    float dx;
    bool playerAlive;
    bool follows;
  };
  const Row rows[] = {
      {"32 pixels", 32.0f, true, true},
      {"33 pixels", 33.0f, true, false},
      {"touched by a dead player", -32.0f, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Hostage& h = LoadHostage();
    player().position = h.position + Vec2(r.dx, 0.0f);
    // Clearing ALIVE leaves the agent where it is; the row shows that a touch counts even from a
    // dead agent.
    if (!r.playerAlive) player().flags &= ~uint32_t(ALIVE);
    game->gameTicks = 70;
    h.Think();
    EXPECT_EQ(h.state, r.follows ? STATE_ATTACK : STATE_PATROL);
    EXPECT_EQ(h.target, r.follows ? &player() : nullptr);
    // Once following, the hostage never thinks again (the largest tick); waiting, it thinks again
    // 20 ticks later, at 90 from 70.
    EXPECT_EQ(h.nextThinkTick, r.follows ? std::numeric_limits<uint32_t>::max() : 90u);
    EXPECT_EQ(PlaysOf(h.cheerSound), r.follows ? 1 : 0);
  }
  // A following hostage caught in tear gas still never thinks again.
  Hostage& h = LoadHostage();
  player().position = h.position + Vec2(10.0f, 0.0f);
  h.Think();
  h.Stun();
  EXPECT_EQ(h.nextThinkTick, std::numeric_limits<uint32_t>::max());
}

TEST_F(HostageTest, FollowsAtAboutThirtyTwoPixelsTurningFirst) {
  struct Row {
    const char* name;
    float distance;
    float angle;
    float wantAngle;
    bool walks;
  };
  const Row rows[] = {
      {"within 32 pixels it stands", 32.0f, 0.0f, 0.0f, false},
      {"11 degrees off: it turns", 33.0f, 79.0f, 84.0f, false},
      {"10 degrees off: it walks", 33.0f, 80.0f, 80.0f, true},
      {"10 degrees off the other way", 33.0f, 100.0f, 100.0f, true},
      {"far off: 5 degrees a frame", 33.0f, 270.0f, 265.0f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Hostage& h = LoadHostage();
    player().position = h.position + Vec2(32.0f, 0.0f);
    h.Think();
    ASSERT_EQ(h.state, STATE_ATTACK);
    // The agent lies straight to the right, at 90 degrees.
    player().position = h.position + Vec2(r.distance, 0.0f);
    h.angle = r.angle;
    const Vec2 start = h.position;
    h.Act();
    EXPECT_FLOAT_EQ(h.angle, r.wantAngle);
    // Within 10 degrees of the agent it walks 1.5 pixels along its own heading without turning; at
    // 80 degrees that is 1.5·sin 80° ≈ 1.48 across.
    if (r.walks) {
      EXPECT_NEAR(h.position.x - start.x, 1.5f * std::sin(r.angle * 3.14159265f / 180.0f), 1e-3f);
    } else {
      EXPECT_EQ(h.position, start);
    }
  }
}

TEST_F(HostageTest, WaitingHostageTurnsTowardsNoises) {
  Hostage& h = LoadHostage();
  // The explosion lies straight below the hostage, at 180 degrees.
  h.Hear(Noise(nullptr, SIDE_NONE, h.position + Vec2(0.0f, 100.0f), NOISE_EXPLOSION, 5));
  EXPECT_EQ(h.wantedAngle, 180.0f);
  h.Act();
  h.Act();
  // Two frames of 5 degrees each take it from 0 toward 180.
  EXPECT_FLOAT_EQ(h.angle, 10.0f);
  EXPECT_EQ(h.state, STATE_PATROL);

  h.flags &= ~uint32_t(ALIVE);
  // A dead hostage ignores the noise to its right: the wanted heading stays 180.
  h.Hear(Noise(nullptr, SIDE_NONE, h.position + Vec2(100.0f, 0.0f), NOISE_EXPLOSION, 6));
  EXPECT_EQ(h.wantedAngle, 180.0f);
}

TEST_F(HostageTest, NeverFightsBackAndDiesQuietly) {
  Hostage& h = LoadHostage();
  AiCreature& neighbour = npc(1);
  // Shot by the agent it neither fights nor takes a target.
  h.TakeDamage(1.0f, &player());
  EXPECT_EQ(h.state, STATE_PATROL);
  EXPECT_EQ(h.target, nullptr);
  h.TakeDamage(100.0f, &player());
  EXPECT_FALSE(h.Alive());
  // The neighbouring terrorist stays on patrol, so the hostage's death raises no cry.
  EXPECT_EQ(neighbour.state, STATE_PATROL);  // no death cry
}

}  // namespace
