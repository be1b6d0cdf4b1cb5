// A loaded test Level for the AI tests: a map from text rows, the player on a tile, placed creatures with
// their waypoints, and the few helpers the AI tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entities/ai_creature.h"
#include "entities/kinds.h"
#include "entities/player.h"
#include "fixtures/level_fixtures.h"
#include "level/level.h"
#include "sound/sound.h"

// The room of the AI tests, with a short wall in the middle: from (3,4) the player on (6,4) is in plain
// view, on (10,4) it is behind the wall.
inline const std::vector<std::string> kAiRoom = {
    "################",  //
    "#..............#",  //
    "#..............#",  //
    "#......#.......#",  //
    "#......#.......#",  //
    "#......#.......#",  //
    "#..............#",  //
    "#..............#",  //
    "################",
};

class AiWorld : public LevelTest {
 protected:
  void LoadMap(const std::vector<std::string>& rows, int playerCol, int playerRow,
               const std::vector<fixtures::MapPlacement>& creatures,
               const std::vector<fixtures::MapWaypoint>& waypoints = {}) {
    fixtures::MapSpec layout;
    layout.rows = rows;
    layout.startCol = playerCol;
    layout.startRow = playerRow;
    layout.creatures = creatures;
    layout.waypoints = waypoints;
    ASSERT_TRUE(Load(layout));
    ASSERT_EQ(level().creatures.size(), creatures.size());
    soundDevice.log->clear();
  }

  AiCreature& npc(size_t i) { return *level().creatures[i]; }
  Player& player() { return *level().player; }

  // How often `sound` was started since the log was last cleared.
  int PlaysOf(Sound* sound) {
    if (!sound) return 0;
    const size_t before = soundDevice.log->size();
    sound->Play(0);  // a marker play names the sound's buffer
    const int number = soundDevice.log->back().buffer;
    soundDevice.log->resize(before);
    int n = 0;
    for (const auto& call : *soundDevice.log)
      n += call.buffer == number && call.kind == platform::headless::SoundCall::Play;
    return n;
  }

  // One Level frame's worth of AI for one creature, then the clock moves on.
  void Step(AiCreature& c, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      c.Update();
      game->gameTicks += 1;
    }
  }

  // Makes the player visible (or not) to `c` by turning `c` towards it (or away).
  void Face(AiCreature& c, bool towardsPlayer) {
    float a = float(AngleTo(c.position, player().position));
    c.angle = towardsPlayer ? a : float(a >= 180.0f ? a - 180.0f : a + 180.0f);
  }

  static NoiseEvent Noise(Creature* source, int32_t side, Vec2 at, int32_t type, uint32_t time,
                          float strength = 100.0f) {
    NoiseEvent e;
    e.source = source;
    e.side = side;
    e.position = at;
    e.radius = 250.0f;
    e.strength = strength;
    e.type = type;
    e.time = time;
    return e;
  }
};
