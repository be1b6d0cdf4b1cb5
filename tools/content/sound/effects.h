// Effects on whole signals: saturation, a small room, discrete echoes, a moving comb (flanger), and a
// band-limited resampler for bringing outside recordings to the pack's rate.
#pragma once

#include <vector>

#include "content/sound/dsp.h"

namespace content::sound {

// Tanh saturation. `drive` 1 is gentle, 4 is hard; the output is scaled so full scale stays full scale.
// `bias` makes it asymmetric (even harmonics, the grit of an overdriven throat or speaker); the DC it
// would add is taken off again.
void Drive(Signal& s, double drive, double bias = 0.0);

// A small mono room after Schroeder and Moorer: eight damped combs into four all-passes. The result is
// the dry signal plus the room, `tail` seconds longer than the input.
struct Room {
  double size = 0.7;     // comb feedback, 0.5 (dead) .. 0.95 (long hall)
  double damping = 0.4;  // how fast the highs die in the tail, 0..1
  double wet = 0.2;      // level of the room against the dry signal
  double preDelay = 0.008;
  double lowCut = 150;    // the room is fed through a high-pass so the tail does not boom
  double highCut = 7000;  // and a low-pass
  double tail = 0.5;      // seconds added to the length
  double spread = 1.0;    // scales the comb lengths: small rooms below 1, big spaces above
};
Signal AddRoom(const Signal& dry, const Room& room);

// Discrete, darker and smeared copies: the slap of a far wall or a valley.
struct Echo {
  double delay;   // seconds
  double gain;    // against the dry signal
  double cutoff;  // low-pass of this copy, Hz
};
Signal AddEchoes(const Signal& dry, const std::vector<Echo>& echoes);

// A modulated short delay mixed back in: the comb sweep of a jet heard off the ground.
void Flange(Signal& s, const Curve& delayMs, double mix, double feedback);

// Band-limited (windowed-sinc) change of sample rate.
Signal Resample(const Signal& s, int fromRate, int toRate);

// The signal repeated `times` times.
Signal Tile(const Signal& s, int times);

}  // namespace content::sound
