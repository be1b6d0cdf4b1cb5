#include "entities/difficulty.h"

#include "app/game_globals.h"
#include "entities/player.h"
#include "level/level.h"

namespace {

// By Difficulty value. Easy enemies see 300 pixels instead of 400, pause some 0.6 s between noticing
// the agent and their first shot, and need three machine-gun hits instead of two. Hard ones see 440
// pixels (a little past the screen's half width; their notice mark then sits on the screen's edge) and
// hit a quarter harder, but shoot no sooner than on normal, and a full-health agent still lives through
// one machine-gun hit: it always has a moment to answer.
constexpr DifficultyRules kRules[] = {
    {1.0f, 0, 1.0f},    // normal
    {0.75f, 20, 0.5f},  // leicht
    {1.1f, 0, 1.25f},   // schwer
};

}  // namespace

const DifficultyRules& RulesOf(Difficulty difficulty) {
  return difficulty <= DIFFICULTY_HARD ? kRules[difficulty] : kRules[DIFFICULTY_NORMAL];
}

Difficulty CurrentDifficulty() {
  const Level* level = game->level.get();
  if (level && level->player) return level->player->equipment.difficulty;
  return game->campaign.difficulty;
}

int32_t DifficultyStep(Difficulty difficulty) {
  switch (difficulty) {
    case DIFFICULTY_EASY:
      return 0;
    case DIFFICULTY_HARD:
      return 2;
    default:
      return 1;
  }
}

Difficulty DifficultyAtStep(int32_t step) {
  switch (step) {
    case 0:
      return DIFFICULTY_EASY;
    case 2:
      return DIFFICULTY_HARD;
    default:
      return DIFFICULTY_NORMAL;
  }
}
