// The pieces of the game's music, one function each: the score of the piece (score.h renders it).
#pragma once

#include <vector>

#include "content/music/score.h"

namespace content::music {

Piece Theme();         // the title and the menus: a motif to remember
Piece WorldMap();      // the world map and the shop: quiet, thinking
Piece Harbour();       // missions on the quays: a slow pulse, steel far off, fog
Piece City();          // missions in the streets: tight, syncopated
Piece Desert();        // missions in the desert compound: hand drums and a Phrygian riff
Piece Accomplished();  // under the message that the mission is accomplished
Piece Failed();        // under the message that the mission failed

}  // namespace content::music
