// What the difficulty changes in the enemies: how far they see, how long they hold their fire after they
// notice the agent, and how hard their hits on the agent are. Normal is the game as it always played:
// every factor 1, no pause.
#pragma once

#include <cstdint>

#include "util/campaign_record.h"

struct DifficultyRules {
  float sightScale;         // times each enemy's sight range (400 pixels)
  uint32_t holdFireFrames;  // frames from noticing the agent to the first shot it may fire
  float damageScale;        // times the damage an enemy's hit does to the agent
};

// The rules of a difficulty; an unknown value plays as normal.
const DifficultyRules& RulesOf(Difficulty difficulty);

// The difficulty being played: in a mission the agent's copy of the campaign (the copy the quick save
// keeps), else the campaign's own.
Difficulty CurrentDifficulty();
inline const DifficultyRules& CurrentRules() {
  return RulesOf(CurrentDifficulty());
}

// The order in which menus show and step the difficulties: leicht, normal, schwer.
int32_t DifficultyStep(Difficulty difficulty);
Difficulty DifficultyAtStep(int32_t step);
